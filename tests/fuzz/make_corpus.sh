#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target into tests/fuzz/corpus/:
#   tests/fuzz/make_corpus.sh [BUILD_DIR]   (fuzz_seeds built there)
# Our own writers make the BMPs, cursors, MIDI, basic WAVs and the hostile
# files; sox and FFmpeg's encoders the other WAV encodings and the AVIs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
out=$here/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$here/make_seeds.py" "$tmp/bmp"
mkdir -p "$out/bmp_fuzz" "$out/cursor_fuzz"
cp "$tmp"/bmp/*.bmp "$tmp"/bmp/*.dib "$out/bmp_fuzz/"
cp "$tmp"/bmp/*.cur "$tmp"/bmp/*.ico "$out/cursor_fuzz/"

"$build/tests/fuzz/fuzz_seeds" "$out"

# Every WAV encoding SDL's loader reads.
wav=$out/media_wav_fuzz
sox -n -r 8000 -c 1 -b 16 "$tmp/src.wav" synth 0.05 sine 440
sox "$tmp/src.wav" -e unsigned-integer -b 8 "$wav/u8.wav"
sox "$tmp/src.wav" -e signed-integer -b 24 "$wav/s24.wav"
sox "$tmp/src.wav" -e signed-integer -b 32 "$wav/s32.wav"
sox "$tmp/src.wav" -e floating-point -b 32 "$wav/f32.wav"
sox "$tmp/src.wav" -e ima-adpcm "$wav/ima_adpcm.wav"
sox "$tmp/src.wav" -e ms-adpcm "$wav/ms_adpcm.wav"
sox "$tmp/src.wav" -e a-law "$wav/alaw.wav"
sox "$tmp/src.wav" -e u-law "$wav/mulaw.wav"
sox "$tmp/src.wav" -c 2 -r 22050 "$wav/s16_stereo_22k.wav"

# AVIs with MJPEG, MPEG-4 and raw video, with and without sound.
avi=$out/media_avi_fuzz
video=(-f lavfi -i testsrc=size=32x24:rate=5:duration=0.6)
sound=(-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.6)
ff() { ffmpeg -nostdin -loglevel error -y "$@" -fflags +bitexact -flags:v +bitexact -flags:a +bitexact; }
ff "${video[@]}" "${sound[@]}" -c:v mjpeg -c:a pcm_s16le "$avi/mjpeg_s16.avi"
ff "${video[@]}" -c:v mjpeg "$avi/mjpeg_silent.avi"
ff "${video[@]}" "${sound[@]}" -c:v mpeg4 -c:a pcm_u8 "$avi/mpeg4_u8.avi"
ff "${video[@]}" -c:v mpeg4 -bf 2 "$avi/mpeg4_bframes.avi"
ff "${video[@]}" "${sound[@]}" -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le "$avi/raw_s16.avi"
ff "${sound[@]}" -c:a pcm_s16le "$avi/sound_only.avi"
# The silent MJPEG films the program plays itself, and one in grey.
mkdir -p "$out/media_mjpeg_fuzz"
cp "$avi/mjpeg_silent.avi" "$out/media_mjpeg_fuzz/"
ff "${video[@]}" -c:v mjpeg -pix_fmt gray "$out/media_mjpeg_fuzz/mjpeg_gray.avi"
ls "$out"/* | wc -l
