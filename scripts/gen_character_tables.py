import unicodedata as u
def ranges(pred):
    out=[]; start=None
    for c in range(0x10000):
        ok = not (0xD800 <= c <= 0xDFFF) and pred(chr(c))
        if ok and start is None: start=c
        if not ok and start is not None: out.append((start,c-1)); start=None
    if start is not None: out.append((start,0xFFFF))
    return out
def runs(mapfn):
    pairs=[]
    for c in range(0x10000):
        if 0xD800 <= c <= 0xDFFF: continue
        m = mapfn(chr(c))
        if len(m)==1 and ord(m)!=c and ord(m) < 0x10000:
            pairs.append((c, ord(m)-c))
    out=[]
    i=0
    while i < len(pairs):
        first,delta=pairs[i]; last=first; stride=1
        j=i+1
        if j < len(pairs) and pairs[j][1]==delta and pairs[j][0]-first in (1,2):
            stride=pairs[j][0]-first
            while j < len(pairs) and pairs[j][1]==delta and pairs[j][0]-last==stride:
                last=pairs[j][0]; j+=1
        else:
            j=i+1
        out.append((first,last,stride,delta)); i=j
    return out
def fmt_ranges(name, rs):
    s="constexpr CodeRange %s[] = {\n" % name
    items=["{0x%04X, 0x%04X}" % r for r in rs]
    for k in range(0,len(items),6): s+="    "+", ".join(items[k:k+6])+",\n"
    return s+"};\n"
def fmt_runs(name, rs):
    s="constexpr CaseRun %s[] = {\n" % name
    items=["{0x%04X, 0x%04X, %d, %d}" % r for r in rs]
    for k in range(0,len(items),4): s+="    "+", ".join(items[k:k+4])+",\n"
    return s+"};\n"
L=ranges(lambda ch: u.category(ch).startswith('L'))
D=ranges(lambda ch: u.category(ch)=='Nd')
U=runs(lambda ch: ch.upper()); Lo=runs(lambda ch: ch.lower())
print("// letters", len(L), "digits", len(D), "upper", len(U), "lower", len(Lo), file=__import__('sys').stderr)
print(fmt_ranges("letterRanges", L)); print(fmt_ranges("digitRanges", D)); print(fmt_runs("upperRuns", U)); print(fmt_runs("lowerRuns", Lo))
