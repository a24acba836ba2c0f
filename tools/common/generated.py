"""The command line every resource generator has: write its files into the resources folder, or, with
`--check`, compare them with the committed ones and fail when one is out of date."""
import argparse
import pathlib
import sys

RESOURCES = pathlib.Path(__file__).resolve().parents[2] / "resources"


def write_or_check(out, files, check, tool):
    """Writes `files` (relative path -> text or bytes) below `out`, or compares them; 1 when stale."""
    stale = []
    for relative, content in files.items():
        path = pathlib.Path(out) / relative
        data = content.encode() if isinstance(content, str) else content
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if stale:
        print(f"out of date (run {tool}):", *stale, sep="\n  ", file=sys.stderr)
        return 1
    return 0


def main(doc, outputs, tool):
    """Parses `--out` and `--check` and runs `outputs()` (relative path -> content) through them."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--out", default=str(RESOURCES))
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    args = parser.parse_args()
    return write_or_check(args.out, outputs(), args.check, tool)
