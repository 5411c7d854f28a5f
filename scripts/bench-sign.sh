#!/usr/bin/env bash
# Times the signing library's signing path beside `xmlsec1 --sign` on the same two documents
# (a 3 KB event and a 5 MB document) and prints the ratio of the times.
#   bash scripts/bench-sign.sh            (build folder: $ESOCIAL_BUILD_DIR, default build/)
# xmlsec1 runs as a program, so its time includes starting the process and reading the key.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${ESOCIAL_BUILD_DIR:-$here/build}"
runs_small="${BENCH_RUNS_SMALL:-50}"
runs_large="${BENCH_RUNS_LARGE:-3}"

command -v xmlsec1 >/dev/null || { echo "xmlsec1 is not installed (scripts/setup.sh)" >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ninja -C "$build" belcora_bench > "$work/build.log" || { cat "$work/build.log"; exit 1; }
bench="$build/bin/belcora_bench"
"$bench" --write-inputs "$work"

openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Bench Signer/O=Bench" -days 2 \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null

# The same signature profile as the library, as an xmlsec1 template placed last in the root.
template='<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/><SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/><Reference URI=""><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/><Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/></X509Data></KeyInfo></Signature>'
for f in evento-3k documento-5m; do
  sed "s|</eSocial>|${template}</eSocial>|" "$work/$f.xml" > "$work/$f.tmpl.xml"
done

# Average milliseconds of one `xmlsec1 --sign` run over N runs.
xmlsec_ms() {
  local file="$1" runs="$2" start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do
    xmlsec1 --sign --privkey-pem "$work/key.pem,$work/cert.pem" --output "$work/out.xml" "$file" >/dev/null 2>&1
  done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))  # microseconds
}

"$bench" --benchmark_filter='BM_Sign' --benchmark_format=json --benchmark_min_time=0.5 \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json >/dev/null

small_us=$(xmlsec_ms "$work/evento-3k.tmpl.xml" "$runs_small")
large_us=$(xmlsec_ms "$work/documento-5m.tmpl.xml" "$runs_large")
xmlsec1 --verify --trusted-pem "$work/cert.pem" "$work/out.xml" >/dev/null 2>&1 \
  || echo "warning: xmlsec1 could not verify its own output" >&2

python3 - "$work/bench.json" "$small_us" "$large_us" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
ours = {}
for b in data["benchmarks"]:
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    ours[b["name"].split("/")[1]] = b["real_time"] * unit
xmlsec = {"3072": int(sys.argv[2]) / 1000.0, "5242880": int(sys.argv[3]) / 1000.0}
print(f"{'document':<12} {'belcora ms':>12} {'xmlsec1 ms':>12} {'ratio':>8}")
for key, name in (("3072", "3 KB event"), ("5242880", "5 MB doc")):
    print(f"{name:<12} {ours[key]:>12.2f} {xmlsec[key]:>12.2f} {ours[key] / xmlsec[key]:>8.2f}")
print("ratio = belcora time / xmlsec1 time (below 1: belcora is faster)")
PY
