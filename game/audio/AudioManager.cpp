#include "game/audio/AudioManager.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

using ClipTable = std::map<AudioClipName, engine::AudioClipPtr>;
constexpr const char* kTableKey = "AudioManager";

}  // namespace

ClipTable& AudioManager::AudioClips() {
  return *engine::Runtime::Get().Res().GetOrCreate<ClipTable>(kTableKey, [] { return std::make_shared<ClipTable>(); });
}

void AudioManager::Initialize(engine::AudioSource& source) {
  audioSource = &source;
  engine::Resources& res = engine::Runtime::Get().Res();
  ClipTable& audioClips = AudioClips();
  for (const ClipInfo& c : kClipLoadOrder)
    if (!audioClips.count(c.name)) audioClips[c.name] = res.LoadClip(std::string(c.resourcePath));
}

void AudioManager::Play(AudioClipName name) {
  // Before any holder has loaded the table there is nothing to play; stay silent
  // rather than fail the caller. A source of an ended run tests dead.
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  ClipTable& audioClips = AudioClips();
  auto it = audioClips.find(name);
  if (it == audioClips.end()) return;
  // The switch is on only at exactly 1: a damaged stored value plays nothing
  // rather than at a multiple of full volume.
  source->PlayOneShot(it->second, GameManager::Sound() == 1 ? 1.0f : 0.0f);
}

void AudioManager::ClearSound() {
  AudioClips().clear();
  if (engine::AudioSource* s = audioSource.Get()) Initialize(*s);
}

}  // namespace game
