#!/usr/bin/env python3
"""Gaps in a recorded tone: reads 16-bit stereo 44.1 kHz raw PCM (what parec writes) and prints
"gaps seconds stretch": the runs of near-silence of 3 ms or more between the first and the last
loud sample, the tone's recorded length in seconds, and that length over the expected one.
  gaps.py RECORDING.raw EXPECTED_SECONDS"""
import array
import sys

RATE = 44100
QUIET = 300          # of 32767: a 440 Hz tone at half level passes this within a sample of zero
MIN_GAP = RATE * 3 // 1000

data = array.array("h")
with open(sys.argv[1], "rb") as f:
    raw = f.read()
data.frombytes(raw[: len(raw) // 4 * 4])
left = data[0::2]
loud = [i for i in range(0, len(left)) if abs(left[i]) > QUIET]
if not loud:
    print("0 0 0")
    sys.exit(0)
first, last = loud[0], loud[-1]
gaps = 0
run = 0
for i in range(first, last + 1):
    if abs(left[i]) <= QUIET:
        run += 1
    else:
        if run >= MIN_GAP:
            gaps += 1
        run = 0
seconds = (last - first) / RATE
print(gaps, "%.3f" % seconds, "%.3f" % (seconds / float(sys.argv[2])))
