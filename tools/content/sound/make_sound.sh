#!/bin/sh
# Synthesises one of the game's sounds with sox and encodes it to MP3 with lame.
#   make_sound.sh NAME OUT.mp3 WORKDIR
# Repeatable: sox runs with -R (fixed seeds for noise) and -D (no dither), and lame stamps no
# date, so the same script gives the same bytes on every build.
set -eu
name=$1
out=$2
work=$3
mkdir -p "$work" "$(dirname "$out")"
wav="$work/$(basename "$out").wav"
SOX="sox -R -D -q -V1"
IN="-r 44100 -c 1 -n"

# note LIST BEAT VOICE: one chain per note ("C5:2" is C5 for two beats, "R:1" a rest).
chain() {
    beat=$2
    voice=$3
    first=1
    for n in $1; do
        pitch=${n%%:*}
        len=$(awk "BEGIN { print $beat * ${n##*:} }")
        [ $first -eq 1 ] || printf ' : '
        first=0
        if [ "$pitch" = R ]; then
            printf 'synth %s sine 100 gain -200' "$len"
        else
            printf 'synth %s %s %s fade q 0.005 %s 0.04' "$len" "$voice" "$pitch" "$len"
        fi
    done
}

# music NAME BEAT MELODY BASS: melody on a plucked voice, bass on a soft triangle, a light
# tick on every beat; mixed and given a little room.
music() {
    beat=$1
    mel=$2
    bass=$3
    eval "$SOX $IN \"$work/$name.mel.wav\" $(chain "$mel" "$beat" pluck) gain -4"
    eval "$SOX $IN \"$work/$name.bass.wav\" $(chain "$bass" "$beat" triangle) gain -14"
    beats=$(echo "$mel" | tr ' ' '\n' | awk -F: '{s+=$2} END {print s}')
    ticks=""
    i=0
    while [ $i -lt "$beats" ]; do
        ticks="$ticks C7:1"
        i=$((i + 1))
    done
    eval "$SOX $IN \"$work/$name.tick.wav\" $(chain "$ticks" "$beat" 'pinknoise') highpass 6000 gain -22"
    $SOX -m "$work/$name.mel.wav" "$work/$name.bass.wav" "$work/$name.tick.wav" "$wav" \
        reverb 25 50 60 norm -3
}

case $name in
1) music 0.25 \
    "C5:1 E5:1 G5:1 E5:1 A5:2 G5:2 F5:1 A5:1 G5:1 E5:1 D5:2 R:2 E5:1 G5:1 C6:1 G5:1 A5:1 G5:1 E5:1 D5:1 C5:2 E5:2 C5:4" \
    "C3:4 A2:4 F2:4 G2:4 C3:4 A2:4 G2:4 C3:4" ;;
2) music 0.2 \
    "A4:1 C5:1 E5:1 A5:1 G5:1 E5:1 C5:1 E5:1 F5:1 A5:1 C6:1 A5:1 G5:2 E5:2 D5:1 F5:1 A5:1 F5:1 E5:1 G5:1 B5:1 G5:1 A5:4 R:4" \
    "A2:4 A2:4 F2:4 C3:4 D3:4 E3:4 A2:8" ;;
3) music 0.22 \
    "G4:1 B4:1 D5:1 G5:1 F#5:1 D5:1 B4:1 D5:1 E5:1 G5:1 B5:1 G5:1 A5:2 F#5:2 G5:1 D5:1 B4:1 G4:1 A4:1 C5:1 E5:1 A5:1 G5:4 R:4" \
    "G2:4 G2:4 E2:4 D3:4 G2:4 A2:4 G2:8" ;;
sfx_button) $SOX $IN "$wav" synth 0.07 sine 1400-900 fade q 0.003 0.07 0.04 gain -4 ;;
sfx_spirit_move) $SOX $IN "$wav" synth 0.18 pinknoise band 1800 1200 fade h 0.04 0.18 0.1 norm -6 ;;
sfx_spirit_3_[1-5])
    k=${name##*_}
    f=$(awk "BEGIN { printf \"%.2f\", 523.25 * 2 ^ (($k - 1) * 2 / 12) }")
    f2=$(awk "BEGIN { printf \"%.2f\", $f * 2 }")
    $SOX $IN "$wav" synth 0.28 pluck "$f" synth 0.28 sine mix "$f2" \
        fade q 0.005 0.28 0.15 norm -3 ;;
sfx_spirit_4) eval "$SOX $IN \"$wav\" $(chain "C5:1 E5:1 G5:1 C6:3" 0.07 pluck) reverb 30 norm -3" ;;
sfx_spceial_2) $SOX $IN "$wav" synth 0.3 whitenoise highpass 3000 fade q 0.002 0.3 0.25 \
        tremolo 35 60 norm -4 ;;
sfx_spceial_3) $SOX $IN "$wav" synth 0.22 sine 160-60 synth 0.22 brownnoise mix \
        fade q 0.002 0.22 0.18 norm -3 ;;
sfx_spceial_4) $SOX $IN "$wav" synth 0.16 square 300-120 synth 0.16 whitenoise mix lowpass 2500 \
        fade q 0.002 0.16 0.12 norm -5 ;;
sfx_spceial_5) $SOX $IN "$wav" synth 0.5 sine 1568 synth 0.5 sine mix 2093 tremolo 12 40 \
        fade q 0.01 0.5 0.4 norm -6 ;;
sfx_spceial_6 | sfx_spceial_6.mp3) $SOX $IN "$wav" synth 0.2 whitenoise lowpass 1800 \
        synth 0.2 sine mix 220-70 fade q 0.001 0.2 0.16 norm -3 ;;
sfx_boss_s1) $SOX $IN "$wav" synth 0.7 sawtooth 90-70 tremolo 8 60 lowpass 900 \
        fade q 0.05 0.7 0.3 norm -4 ;;
sfx_boss_s2) $SOX $IN "$wav" synth 0.9 sawtooth 70-140 synth 0.9 brownnoise mix lowpass 1200 \
        fade q 0.05 0.9 0.4 norm -3 ;;
sfx_boss_s3) $SOX $IN "$wav" synth 0.35 square 400-150 lowpass 2000 fade q 0.01 0.35 0.2 norm -5 ;;
sfx_boss_s4) $SOX $IN "$wav" synth 0.4 pinknoise band 600 400 synth 0.4 sine amod 6 \
        fade q 0.05 0.4 0.2 norm -4 ;;
sfx_boss_s7) eval "$SOX $IN \"$wav\" $(chain "G4:1 E4:1 C4:1 G3:3" 0.12 triangle) reverb 40 norm -3" ;;
sfx_item_1) $SOX $IN "$wav" synth 0.25 sine 200-50 synth 0.25 brownnoise mix fade q 0.001 0.25 0.2 norm -3 ;;
sfx_item_2) eval "$SOX $IN \"$wav\" $(chain "E5:1 A5:2" 0.08 sine) norm -5" ;;
sfx_item_3) $SOX $IN "$wav" synth 0.5 pinknoise band 1500 1000 tremolo 10 80 fade h 0.05 0.5 0.2 norm -5 ;;
sfx_item_4) $SOX $IN "$wav" synth 0.8 brownnoise lowpass 400 synth 0.8 sine mix 90-30 \
        fade q 0.001 0.8 0.7 norm -2 ;;
sfx_item_5) $SOX $IN "$wav" synth 0.4 square 1800-300 lowpass 5000 fade q 0.001 0.4 0.3 norm -7 ;;
sfx_item_6) eval "$SOX $IN \"$wav\" $(chain "C5:1 D5:1 E5:1 G5:1 A5:1 C6:2" 0.06 pluck) reverb 30 norm -3" ;;
sfx_item_7) $SOX $IN "$wav" synth 0.5 sine 300-1200 tremolo 20 30 fade q 0.01 0.5 0.2 norm -5 ;;
sfx_item_8) $SOX $IN "$wav" synth 0.6 sine 900-200 tremolo 7 70 fade q 0.01 0.6 0.3 norm -5 ;;
sfx_item_9) $SOX $IN "$wav" synth 0.9 whitenoise band 1500 1000 synth 0.9 sine mix 200-900 \
        fade h 0.1 0.9 0.3 norm -4 ;;
sfx_item_10) eval "$SOX $IN \"$wav\" $(chain "C6:1 G6:2" 0.1 sine) reverb 20 norm -5" ;;
*)
    echo "make_sound.sh: no recipe for $name" >&2
    exit 1 ;;
esac
lame --quiet --noreplaygain -m m -b 96 "$wav" "$out"
