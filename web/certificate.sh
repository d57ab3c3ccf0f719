#!/usr/bin/env bash
# Makes what `./setup.sh web --host ADDRESS` serves HTTPS with, in DIR: a certificate authority of
# this machine's own (ca.crt, ca.key), made once and kept, so that a phone trusts it once, and a
# server certificate for ADDRESS signed by it (ADDRESS.crt, ADDRESS.key), made again when ADDRESS
# has none or when it has less than 30 days left. The keys never leave DIR.
#   web/certificate.sh DIR ADDRESS
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 DIR ADDRESS" >&2
  exit 2
fi
dir=$1
address=$2
# An IP address (v4 or v6) or a host name; anything else would end up inside openssl's options.
if [[ "$address" =~ ^[0-9.]+$ || "$address" =~ ^[0-9A-Fa-f:]*:[0-9A-Fa-f:]*$ ]]; then
  name="IP:$address"
elif [[ "$address" =~ ^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$ ]]; then
  name="DNS:$address"
else
  echo "certificate: '$address' is neither an IP address nor a host name" >&2
  exit 2
fi

umask 077
mkdir -p "$dir"
ca_key=$dir/ca.key
ca_crt=$dir/ca.crt
if [ ! -s "$ca_key" ] || [ ! -s "$ca_crt" ]; then
  openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 \
    -days 3650 -subj "/CN=Sevens development CA ($(hostname))" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$ca_key" -out "$ca_crt" 2>/dev/null
  # Public: the helper hands it to phones.
  chmod 644 "$ca_crt"
  echo "Made a certificate authority for this machine: $ca_crt"
fi

key=$dir/$address.key
crt=$dir/$address.crt
# Phones refuse server certificates valid for more than 825 days; 397 suits every browser.
if [ ! -s "$key" ] || [ ! -s "$crt" ] || ! openssl x509 -checkend 2592000 -noout -in "$crt" >/dev/null ||
  ! openssl verify -CAfile "$ca_crt" "$crt" >/dev/null 2>&1; then
  request=$(mktemp)
  extensions=$(mktemp)
  trap 'rm -f "$request" "$extensions"' EXIT
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -sha256 \
    -subj "/CN=$address" -keyout "$key" -out "$request" 2>/dev/null
  printf '%s\n' "basicConstraints=critical,CA:FALSE" \
    "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" \
    "subjectAltName=$name" >"$extensions"
  openssl x509 -req -in "$request" -CA "$ca_crt" -CAkey "$ca_key" -CAcreateserial \
    -days 397 -sha256 -extfile "$extensions" -out "$crt" 2>/dev/null
  echo "Made a server certificate for $address: $crt"
fi
