#!/usr/bin/env bash
# Makes the demo's sounds: each step spoken in Swedish, the done sound of every user, and
# the start menu's click, ding.wav. All are mono, 22050 Hz, 16-bit PCM WAV.
# Needs espeak-ng (voice sv) and sox: apt-get install espeak-ng sox. Running the program
# needs neither; the sounds are committed.
set -euo pipefail
cd "$(dirname "$0")"

for tool in espeak-ng sox; do
  if ! command -v "$tool" >/dev/null; then
    echo "make-sounds.sh: $tool is missing (apt-get install espeak-ng sox)" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# speak <wav file> <Swedish text>: the text read by espeak-ng's Swedish voice a little
# slower than its default, the silence before and after cut off, a short pause put back
# at either end, the level raised to just under full scale. Every sox call goes without
# dither (-D), so that the same text always makes the same file.
speak() {
  espeak-ng -v sv -s 140 -w "$scratch/voice.wav" "$2"
  sox -D "$scratch/voice.wav" -r 22050 -c 1 -b 16 -e signed-integer "$1" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.05 0.15 norm -1
}

# The steps, in order: user, step number, what is said.
while IFS='|' read -r user step text; do
  speak "UserData/$user/$(printf 'B%05d' "$step").wav" "$text"
done <<'STEPS'
Anna|1|Blöt händerna.
Anna|2|Ta tvål.
Anna|3|Gnugga händerna med tvålen.
Anna|4|Skölj bort tvålen.
Anna|5|Torka händerna.
Märta|1|Ta tandkräm på tandborsten.
Märta|2|Borsta tänderna.
Märta|3|Spotta ut tandkrämen.
Märta|4|Skölj munnen med vatten.
Olle|1|Ta en tallrik.
Olle|2|Lägg en brödskiva på tallriken.
Olle|3|Bre på smör.
Olle|4|Lägg på en skiva ost.
Olle|5|Smaklig måltid!
STEPS

# The done sound: short, since the step waits for it to end before the next one shows.
for user in Anna Märta Olle; do
  speak "UserData/$user/Klart.wav" "Klart!"
done

# The click: a short bell-like tone, a fifth above the fundamental mixed in, dying away.
sox -D -n -r 22050 -c 1 -b 16 -e signed-integer "$scratch/low.wav" synth 0.3 sine 1318.5
sox -D -n -r 22050 -c 1 -b 16 -e signed-integer "$scratch/high.wav" synth 0.3 sine 1975.5 vol 0.4
sox -D -m "$scratch/low.wav" "$scratch/high.wav" -b 16 ding.wav fade q 0.004 0.3 0.26 norm -3
