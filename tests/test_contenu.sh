#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The built content folder is complete: every record, picture, recording and
# decoration the program can ask for is there and decodes.
set -e
exec "$1/kimbalo-data" check "$1/data"
