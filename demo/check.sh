#!/usr/bin/env bash
# Checks the demo activity as the program will read it: every user of setup.txt has a
# folder; its pictures run B00001.jpg upward without a gap, each with its caption and its
# sound; Klart.jpg, Klart.txt and Klart.wav are there; every caption is valid Windows-1252
# of at most 100 bytes; every sound opens as mono 22050 Hz 16-bit WAV; the whole demo stays
# under 3 MB. Needs sox (apt-get install sox). Prints what is wrong and exits 1, or says ok.
set -euo pipefail
cd "$(dirname "$0")"

faults=0
fault() {
  echo "check.sh: $*" >&2
  faults=$((faults + 1))
}

check_caption() {
  [ -f "$1" ] || { fault "$1 is missing"; return; }
  local bytes
  bytes=$(wc -c <"$1")
  [ "$bytes" -le 100 ] || fault "$1 holds $bytes bytes, more than 100"
  iconv -f WINDOWS-1252 -t UTF-8 "$1" >/dev/null 2>&1 || fault "$1 is not Windows-1252"
}

check_sound() {
  [ -f "$1" ] || { fault "$1 is missing"; return; }
  local format
  format=$(sox --i -c "$1" 2>/dev/null)/$(sox --i -r "$1" 2>/dev/null)/$(sox --i -b "$1" 2>/dev/null) ||
    { fault "$1 does not open as a sound"; return; }
  [ "$format" = "1/22050/16" ] || fault "$1 is $format (channels/rate/bits), not 1/22050/16"
}

users=$(iconv -f WINDOWS-1252 -t UTF-8 setup.txt | sed -n '/^#USERCHOICES/,/^#/{/^#/d;p}' | tr -d '\r')
[ -n "$users" ] || fault "setup.txt names no users"
for user in $users; do
  folder="UserData/$user"
  [ -d "$folder" ] || { fault "$folder is missing"; continue; }
  steps=0
  while [ -f "$folder/$(printf 'B%05d' $((steps + 1))).jpg" ]; do
    steps=$((steps + 1))
    base="$folder/$(printf 'B%05d' "$steps")"
    check_caption "$base.txt"
    check_sound "$base.wav"
  done
  [ "$steps" -ge 1 ] || fault "$folder has no B00001.jpg"
  series=$(find "$folder" -name 'B*.jpg' | wc -l)
  [ "$series" -eq "$steps" ] || fault "$folder has $series step pictures but a series of $steps: a gap"
  [ -f "$folder/Klart.jpg" ] || fault "$folder/Klart.jpg is missing"
  check_caption "$folder/Klart.txt"
  check_sound "$folder/Klart.wav"
  echo "$user: $steps steps"
done
check_sound ding.wav

kilobytes=$(du -sk . | cut -f1)
[ "$kilobytes" -lt 3072 ] || fault "the demo takes $kilobytes kB, not under 3 MB"
echo "demo: $kilobytes kB"

[ "$faults" -eq 0 ] || exit 1
echo ok
