def build(out):
    raise SystemExit("not yet")
