// libFuzzer target: a texture file's bytes through the PNG reader, or, for an
// ETC1 header, the ETC1 reader and the decode a device without ETC1 gets.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/Etc1Image.h"
#include "engine/render/PixelImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.substr(0, 4) == "ETC1") {
    if (auto image = engine::Etc1Image::Parse(bytes))
      for (size_t level = 0; level < image->Levels().size(); ++level) (void)image->DecodeLevel(level);
    return 0;
  }
  if (auto image = engine::PixelImage::DecodePng(bytes)) {
    image->BuildMips();
    image->FlipRows();
  }
  return 0;
}
