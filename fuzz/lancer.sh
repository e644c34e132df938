#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lancer.sh [BUILD_DIR [SECONDS]]: runs every fuzz_* program built in BUILD_DIR
# (default build-fuzz) for SECONDS each (default 5), starting from its seeds in
# fuzz/corpus/NAME/. New inputs go to BUILD_DIR/fuzz-corpus/NAME/ so the seeds
# stay as committed; crashes are kept in BUILD_DIR/fuzz-artefacts/.
# Exits non-zero if any fuzzer finds a crash. ./test.sh runs each for 3 s.
# A longer search, ten minutes per fuzzer, after building the fuzzers:
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKIMBALO_FUZZ=ON &&
#   cmake --build build-fuzz --target fuzz_ani fuzz_carnet fuzz_chemin fuzz_image fuzz_lecon fuzz_mp3 fuzz_voix &&
#   fuzz/lancer.sh build-fuzz 600
set -uo pipefail
ici="$(cd "$(dirname "$0")" && pwd)"
construction="${1:-$ici/../build-fuzz}"
secondes="${2:-5}"
artefacts="$construction/fuzz-artefacts"
mkdir -p "$artefacts"
# Leaks wholly inside a system library are not ours to mend: libsndfile 1.2.0
# leaves libvorbis's header state behind when an Ogg file fails to open.
supp="$construction/lsan.supp"
printf 'leak:libvorbis.so\nleak:libsndfile.so\n' >"$supp"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
echec=0
trouve=0
for programme in "$construction"/fuzz_*; do
  [ -f "$programme" ] && [ -x "$programme" ] || continue
  nom="$(basename "$programme")"
  nom="${nom#fuzz_}"
  trouve=1
  travail="$construction/fuzz-corpus/$nom"
  mkdir -p "$travail"
  graines=()
  [ -d "$ici/corpus/$nom" ] && graines=("$ici/corpus/$nom")
  echo "== fuzz_$nom : $secondes s"
  if ! "$programme" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artefacts/$nom-" "$travail" "${graines[@]}" >"$artefacts/$nom.log" 2>&1; then
    echo "!! fuzz_$nom a trouvé un problème :"
    tail -n 40 "$artefacts/$nom.log"
    echec=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$artefacts/$nom.log" | tail -n 2
  fi
done
if [ "$trouve" = 0 ]; then
  echo "aucun fuzzer dans $construction (cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKIMBALO_FUZZ=ON)" >&2
  exit 2
fi
exit "$echec"
