#!/usr/bin/env python3
"""Covering wheel C(v,k,t) that the translations of GF(2)^m (v = 2^m) map onto itself.

The translations split the k-sets and t-sets into orbits; a small weighted set cover over the
orbits (greedy start, then row-weighting local search) gives a wheel whose size is the sum of
the chosen orbits. Used for wheels where the plain search stays too far from the best known size.
Usage: orbit-cover.py v k t steps > design.txt   (blocks of points 1..v, one a line)
"""
import itertools, random, sys

v, k, t, steps = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(20261221)

def orbit(s):
    return frozenset(frozenset(p ^ g for p in s) for g in range(v))

block_orbits, seen = [], set()
for b in itertools.combinations(range(v), k):
    fb = frozenset(b)
    if fb in seen:
        continue
    o = orbit(fb)
    seen |= o
    block_orbits.append(sorted(tuple(sorted(x)) for x in o))
target_id, tid = {}, 0
for s in itertools.combinations(range(v), t):
    fs = frozenset(s)
    if fs in target_id:
        continue
    for x in orbit(fs):
        target_id[x] = tid
    tid += 1
rows = tid
covers = []
for o in block_orbits:
    r = set()
    for b in o:
        for s in itertools.combinations(b, t):
            r.add(target_id[frozenset(s)])
    covers.append(r)
cost = [len(o) for o in block_orbits]
cols_of = [[] for _ in range(rows)]
for c, r in enumerate(covers):
    for x in r:
        cols_of[x].append(c)

w = [1] * rows
cnt = [0] * rows
chosen = set()

def add(c):
    chosen.add(c)
    for x in covers[c]:
        cnt[x] += 1

def drop(c):
    chosen.discard(c)
    for x in covers[c]:
        cnt[x] -= 1

def uncovered():
    return [x for x in range(rows) if cnt[x] == 0]

# Greedy: most new rows per point.
while uncovered():
    best = max(range(len(covers)), key=lambda c: (sum(1 for x in covers[c] if cnt[x] == 0) / cost[c], -c))
    add(best)
best_set, best_size = set(chosen), sum(cost[c] for c in chosen)
last_added = -1
for step in range(steps):
    if not uncovered():
        size = sum(cost[c] for c in chosen)
        if size < best_size:
            best_set, best_size = set(chosen), size
            sys.stderr.write("step %d: %d\n" % (step, size))
        # Drop the column whose loss weighs least per point.
        c = min(chosen, key=lambda c: (sum(w[x] for x in covers[c] if cnt[x] == 1) / cost[c], rng.random()))
        drop(c)
        continue
    c = min((c for c in chosen if c != last_added),
            key=lambda c: (sum(w[x] for x in covers[c] if cnt[x] == 1) / cost[c], rng.random()), default=None)
    if c is not None and sum(cost[q] for q in chosen) + 16 >= best_size:
        drop(c)
    unc = uncovered()
    x = rng.choice(unc)
    c2 = max(cols_of[x], key=lambda c: (sum(w[y] for y in covers[c] if cnt[y] == 0) / cost[c], rng.random()))
    add(c2)
    last_added = c2
    for y in uncovered():
        w[y] += 1
sys.stderr.write("C(%d,%d,%d): %d blocks in %d orbits\n" % (v, k, t, best_size, len(best_set)))
for c in sorted(best_set):
    for b in block_orbits[c]:
        print(' '.join(str(p + 1) for p in b))
