#!/usr/bin/env bash
# Creates a development CA and a loopback server certificate for the local GM service:
#   DIR/ca.crt, DIR/ca.key          the CA (give ca.crt to the game with --gm-ca-file)
#   DIR/server.crt, DIR/server.key  the server certificate (subjectAltName IP:127.0.0.1, DNS:localhost)
# Existing files are kept; the server certificate is re-issued only when it is missing or
# expires within a day. Usage: scripts/make-dev-certs.sh DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
umask 077

if [ ! -s "$dir/ca.key" ] || [ ! -s "$dir/ca.crt" ]; then
  openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$dir/ca.key" 2>/dev/null
  openssl req -x509 -new -key "$dir/ca.key" -sha256 -days 3650 \
    -subj "/O=Chef Arena Development/CN=Chef Arena Dev CA" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -addext "subjectKeyIdentifier=hash" \
    -out "$dir/ca.crt"
  rm -f "$dir/server.crt"  # a new CA needs a new server certificate
  echo "make-dev-certs: created CA $dir/ca.crt"
fi

if [ ! -s "$dir/server.key" ] || [ ! -s "$dir/server.crt" ] || \
   ! openssl x509 -in "$dir/server.crt" -noout -checkend 86400 >/dev/null 2>&1; then
  [ -s "$dir/server.key" ] || openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$dir/server.key" 2>/dev/null
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  cat >"$tmp/ext.cnf" <<'EXT'
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
subjectAltName = IP:127.0.0.1, DNS:localhost
EXT
  openssl req -new -key "$dir/server.key" -subj "/O=Chef Arena Development/CN=localhost" -out "$tmp/server.csr"
  openssl x509 -req -in "$tmp/server.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" \
    -set_serial "0x$(openssl rand -hex 16)" -days 825 -sha256 -extfile "$tmp/ext.cnf" \
    -out "$dir/server.crt" 2>/dev/null
  echo "make-dev-certs: issued $dir/server.crt for 127.0.0.1 and localhost"
fi
# The certificates are public; only the keys stay private to the user.
chmod 644 "$dir/ca.crt" "$dir/server.crt"
