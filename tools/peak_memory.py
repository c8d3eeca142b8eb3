"""Peak memory and time of the largest accepted inputs and of inputs refused
far past a limit, each call in a fresh interpreter (the figures in the
README's Limits section).

Run: python tools/peak_memory.py   (with velmora importable)"""
import subprocess
import sys

CASES = {
 "recording 1 axis x 2^23 rows": ("rows = [[0.5] for _ in range(2**23)]", "v.SampledRecording('r', ['x'], rows, 120)"),
 "recording 8 axes x 2^20 rows": ("rows = [[0.5]*8 for _ in range(2**20)]", "v.SampledRecording('r', list('abcdefgh'), rows, 120)"),
 "library 2^20 rows (16 x 65535 + 16)": ("ps = [v.SampledPattern(f'p{i}', '', [(0.5, 0.0, 0.0) for _ in range(65535)]) for i in range(16)] + [v.SampledPattern('q', '', [(0.5,0,0)]*16)]", "v.PatternLibrary(ps)"),
 "pattern 65535 rows": ("rows = [(0.5, 0.25, 0.0) for _ in range(65535)]", "v.SampledPattern('p', '', rows)"),
 "refused: PatternLibrary([p65535] * 4000)": ("p = v.SampledPattern('p', '', [(0.5, 0.0, 0.0)] * 65535)", "v.PatternLibrary([p] * 4000)"),
 "refused: PatternLibrary([p65535 x 20 distinct] * 50)": ("ps = [v.SampledPattern(f'p{i}', '', [(0.5, 0.0, 0.0)] * 65535) for i in range(20)]", "v.PatternLibrary(ps * 50)"),
 "refused: SampledRecording([[0.0]*2**23]*1000)": ("", "v.SampledRecording('r', ['x'], [[0.0] * 2**23] * 1000, 120)"),
 "refused: SampledPattern(endless generator)": ("import itertools", "v.SampledPattern('a', '', ((0.5, 0, 0) for _ in itertools.count()))"),
 "refused: SampledRecording(endless generator, 1 axis)": ("import itertools\nrow=[0.0]", "v.SampledRecording('r', ['x'], (row for _ in itertools.count()), 120)"),
 "refused: SampledRecording(endless generator of new rows)": ("import itertools", "v.SampledRecording('r', ['x'], ([0.0] for _ in itertools.count()), 120)"),
 "for comparison: plain Python reads 2^23 + 1 new rows": ("import itertools\ndef read(rows):\n    for row in rows: pass", "read(itertools.islice(([0.0] for _ in itertools.count()), 2**23 + 1))"),
}
CHILD = """
import resource, time
import velmora as v
{setup}
base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
t = time.perf_counter()
try:
    r = {call}; out = 'accepted'
except Exception as e:
    out = type(e).__name__ + ': ' + str(e)
dt = time.perf_counter() - t
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(f"{{base/1024:.0f}}\\t{{peak/1024:.0f}}\\t{{(peak-base)/1024:.0f}}\\t{{dt:.3f}}\\t{{out}}")
"""
print("case\tMiB before call\tMiB peak\tMiB growth\tseconds\toutcome")
for name, (setup, call) in CASES.items():
    out = subprocess.run([sys.executable, "-c", CHILD.format(setup=setup, call=call)], capture_output=True, text=True)
    print(name, out.stdout.strip() or out.stderr[-300:], sep="\t", flush=True)
