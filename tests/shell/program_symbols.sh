#!/usr/bin/env bash
# The program carries none of the tests' machinery: no virtual clock, no
# sound log, no captured mix, no headless backend or driver. Its own clock
# and the observer's call must be listed, so a program without symbols fails.
#   program_symbols.sh <program>
set -euo pipefail
symbols=$(nm -C "$1")
for own in 'plat::SteadyClock::now' 'plat::media::tell_audio' 'TApplication::Turn'; do
  if ! grep -qF "$own" <<<"$symbols"; then
    echo "$1 lists no $own: its symbols cannot be checked"
    exit 1
  fi
done
if hooks=$(grep -iE 'VirtualClock|AudioLog|audio_log|CaptureSink|Headless|is_virtual' <<<"$symbols"); then
  echo "$1 carries the tests' machinery:"
  echo "$hooks"
  exit 1
fi
echo "$1 carries nothing of the tests"
