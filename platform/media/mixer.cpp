#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/core/turn_copy.h"
#include "platform/media/audio.h"

namespace plat::media {

namespace {

constexpr int32_t kOneBits = 0x3f800000;       // 1.0f
constexpr int32_t kInfinityBits = 0x7f800000;  // and above: no finite number

}  // namespace

// `at` is how far the fade has already run. A fade of 3 frames would give gains 3/4, 2/4, 1/4,
// then 0.
void fade_out(float* out, int frames, int at) {
  for (int i = 0; i < frames; ++i) {
    const float g = at + i < kFadeFrames ? float(kFadeFrames - (at + i)) / float(kFadeFrames + 1) : 0.0f;
    for (int c = 0; c < kChannels; ++c) out[size_t(i) * kChannels + c] *= g;
  }
}

Mixer& Mixer::instance() {
  static Mixer m;
  return m;
}

Mixer::Mixer() : sink_(std::make_shared<NullSink>()), rendered_(frame_at(clock().now())) {
  add_pump(this);
}

// What is due until now still goes to the old sink. Null becomes a NullSink, so render_to can
// write without checking.
void Mixer::set_sink(std::shared_ptr<AudioSink> sink) {
  update();
  sink_ = sink ? std::move(sink) : std::make_shared<NullSink>();
}

void Mixer::update() { render_to(frame_at(clock().now())); }

void Mixer::add(std::shared_ptr<Voice> v) {
  update();
  if (v && !contains(v.get())) voices_.push_back(std::move(v));
}

void Mixer::remove(const Voice* v) {
  update();
  auto it = std::find_if(voices_.begin(), voices_.end(), [v](const auto& p) { return p.get() == v; });
  if (it == voices_.end()) return;
  // Keeps the voice alive for its last render, as the list may have held the only reference.
  const std::shared_ptr<Voice> gone = *it;
  voices_.erase(it);
  // Not scratch_: a voice's render may be what removes this one.
  std::vector<float> fade(size_t(kFadeFrames) * kChannels, 0.0f);
  try {
    gone->render(fade.data(), kFadeFrames);
  } catch (const std::exception&) {
    return;
  }
  fade_out(fade.data(), kFadeFrames, 0);
  // Fades of voices removed close together overlap, so they are added up.
  if (tail_.size() < fade.size()) tail_.resize(fade.size(), 0.0f);
  for (size_t i = 0; i < fade.size(); ++i) tail_[i] += fade[i];
}

bool Mixer::contains(const Voice* v) const {
  return std::any_of(voices_.begin(), voices_.end(), [v](const auto& p) { return p.get() == v; });
}

// Cuts everything off at once, with no fade and without rendering the time since the last block.
void Mixer::reset() {
  voices_.clear();
  tail_.clear();
  rendered_ = frame_at(clock().now());
}

void Mixer::pump(Millis now) { render_to(frame_at(now)); }

Millis Mixer::next_due(Millis now) { return active() ? now + kFeedInterval : -1; }

void Mixer::render_to(int64_t target) {
  // A clock set back (a new test clock) starts a new timeline.
  if (target < rendered_ || !active()) {
    rendered_ = target;
    tail_.clear();
    return;
  }
  constexpr int kBlock = 1024;
  while (rendered_ < target && active()) {
    const int n = int(std::min<int64_t>(kBlock, target - rendered_));
    const size_t samples = size_t(n) * kChannels;
    mix_.assign(samples, 0.0f);
    const size_t from_tail = std::min(tail_.size(), mix_.size());
    std::copy_n(tail_.begin(), from_tail, mix_.begin());
    tail_.erase(tail_.begin(), tail_.begin() + ptrdiff_t(from_tail));
    // A voice's render may drop voices (a film ending): iterate over a copy.
    const TurnCopy<std::shared_ptr<Voice>, 8> voices(voices_);
    for (size_t k = 0; k < voices.size(); ++k) {
      const std::shared_ptr<Voice>& v = voices[k];
      // The first voice over silence renders straight into the mix.
      const bool direct = k == 0 && from_tail == 0;
      float* into = mix_.data();
      if (!direct) {
        scratch_.assign(samples, 0.0f);
        into = scratch_.data();
      }
      bool alive = false;
      try {
        alive = v->render(into, n);
      } catch (const std::exception&) {
        // Nothing may escape into the loop's turn: a voice that fails falls silent.
        std::fill(into, into + samples, 0.0f);
      }
      if (!direct) {
        for (size_t i = 0; i < samples; ++i) mix_[i] += scratch_[i];
      }
      if (!alive) std::erase(voices_, v);
    }
    // Scrambled input can decode to junk: keep the output in range, and what
    // is no finite number silent. Done on the bits, so that it runs a vector
    // at a time; -0 becomes the +0 that a sum over silence gives.
    for (float& s : mix_) {
      int32_t bits;
      std::memcpy(&bits, &s, sizeof bits);
      const int32_t magnitude = bits & INT32_MAX;
      const int32_t unit = kOneBits | (bits & INT32_MIN);
      const int32_t kept = magnitude == 0 ? 0 : magnitude <= kOneBits ? bits : magnitude < kInfinityBits ? unit : 0;
      std::memcpy(&s, &kept, sizeof kept);
    }
    sink_->write(rendered_, mix_.data(), n);
    rendered_ += n;
  }
  rendered_ = target;
}

}  // namespace plat::media
