#!/usr/bin/python3
"""Every time stamp a Debian package holds, one line each: "<seconds> <where>".

A .deb is an ar archive (each member's header has a time) of debian-binary,
control.tar.* and data.tar.*; each tar entry has a time, and a gzip stream
has one in its header (0 when none was written).

    deb_times.py <package.deb>
"""
import io
import lzma
import sys
import tarfile


def ar_members(data):
    if not data.startswith(b"!<arch>\n"):
        raise SystemExit("not an ar archive")
    offset = 8
    while offset + 60 <= len(data):
        header = data[offset:offset + 60]
        name = header[0:16].decode().strip().rstrip("/")
        mtime = int(header[16:28].decode().strip())
        size = int(header[48:58].decode().strip())
        body = data[offset + 60:offset + 60 + size]
        yield name, mtime, body
        offset += 60 + size + (size % 2)


def main():
    with open(sys.argv[1], "rb") as package:
        data = package.read()
    for name, mtime, body in ar_members(data):
        print(mtime, f"ar header of {name}")
        if not name.startswith(("control.tar", "data.tar")):
            continue
        if name.endswith(".gz"):
            # Bytes 4 to 7 of a gzip header: the time, little-endian.
            print(int.from_bytes(body[4:8], "little"), f"gzip header of {name}")
        if name.endswith(".xz"):
            body = lzma.decompress(body)
            mode = "r:"
        else:
            mode = "r:*"
        with tarfile.open(fileobj=io.BytesIO(body), mode=mode) as archive:
            for entry in archive:
                print(int(entry.mtime), f"{name}: {entry.name}")


main()
