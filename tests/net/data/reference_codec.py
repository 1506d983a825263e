#!/usr/bin/env python3
"""Independent encoder of the server message codec; writes the fixture read by CodecTest.

UTF-8 -> gzip -> XOR with key character (i mod 50) -> Base64 with '+' '/' '=' -> '.' '(' ')'.
Run from this folder: python3 reference_codec.py > codec_fixture.json
"""
import base64
import gzip
import json

KEY = "Fixture-key:0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&*+-./<=>?@^_{}"


def xor(data: bytes) -> bytes:
    return bytes(b ^ ord(KEY[i % 50]) for i, b in enumerate(data))


def encode(text: str) -> str:
    packed = gzip.compress(text.encode("utf-8"), compresslevel=9, mtime=0)
    b64 = base64.b64encode(xor(packed)).decode("ascii")
    return b64.replace("+", ".").replace("/", "(").replace("=", ")")


TEXTS = [
    '{"code":"200","success":"true"}',
    '{"user_id":"42","type":"1"}',
    '{"name":"弓箭手 🏹","note":"quote \\" backslash \\\\ tab\\t"}',
    "",
    "x" * 3000,
]

xor_input = bytes(range(120))
print(json.dumps({
    "key": KEY,
    "xor": {"input_hex": xor_input.hex(), "output_hex": xor(xor_input).hex()},
    "cases": [{"plain": t, "encoded": encode(t)} for t in TEXTS],
}, ensure_ascii=False, indent=1))
