#include "tools/soundgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <vector>

namespace soundgen {
namespace {

constexpr int kBlock = 1024;         // samples handed to the coder at a time
constexpr int kSerial = 0x43464c44;  // fixed, so the same clip codes to the same bytes

// libvorbis's state, freed on every way out.
struct Coder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool analysing = false;
  Coder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Coder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

void Append(std::vector<char>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool OggWriter::Write(const std::filesystem::path& path, const Clip& clip, std::string& error) {
  Coder c;
  if (vorbis_encode_init_vbr(&c.info, 1, Clip::kSampleRate, kQuality) != 0) {
    error = "the Vorbis coder refused mono at " + std::to_string(Clip::kSampleRate) + " Hz";
    return false;
  }
  vorbis_comment_add_tag(&c.comment, "ENCODER", "cubeflood soundgen");
  vorbis_analysis_init(&c.dsp, &c.info);
  vorbis_block_init(&c.dsp, &c.block);
  ogg_stream_init(&c.stream, kSerial);
  c.analysing = true;

  std::vector<char> bytes;
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&c.dsp, &c.comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&c.stream, &header);
  ogg_stream_packetin(&c.stream, &commentPacket);
  ogg_stream_packetin(&c.stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&c.stream, &page) != 0) Append(bytes, page);  // audio starts on a page of its own

  const std::span<const float> samples = clip.Samples();
  for (std::size_t at = 0;; at += kBlock) {
    const int count = static_cast<int>(std::min<std::size_t>(kBlock, samples.size() - std::min(at, samples.size())));
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&c.dsp, count);
      for (int i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[at + static_cast<std::size_t>(i)], -1.0f, 1.0f);
    }
    vorbis_analysis_wrote(&c.dsp, count);  // 0: the end of the clip
    while (vorbis_analysis_blockout(&c.dsp, &c.block) == 1) {
      vorbis_analysis(&c.block, nullptr);
      vorbis_bitrate_addblock(&c.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&c.dsp, &packet) == 1) {
        ogg_stream_packetin(&c.stream, &packet);
        while (ogg_stream_pageout(&c.stream, &page) != 0) Append(bytes, page);
      }
    }
    if (count == 0) break;
  }
  while (ogg_stream_flush(&c.stream, &page) != 0) Append(bytes, page);

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace soundgen
