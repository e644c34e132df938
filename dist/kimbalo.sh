#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Kimbalo from its installed content folder: the program reads its
# lessons, pictures and recordings relative to the current directory.
# Both are found from this script's own place, so any prefix works.
prefixe=$(dirname "$(readlink -f "$0")")/..
cd "$prefixe/@KIMBALO_DOSSIER_CONTENU@" || {
    echo "kimbalo : dossier de contenu introuvable ($prefixe/@KIMBALO_DOSSIER_CONTENU@)" >&2
    exit 1
}
exec "$prefixe/@KIMBALO_DOSSIER_PROGRAMME@/kimbalo" "$@"
