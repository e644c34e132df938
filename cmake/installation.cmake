# SPDX-License-Identifier: GPL-3.0-or-later
# Installation as a desktop program, and the Debian package made with CPack.
#
#   <prefix>/bin/kimbalo                  launcher: goes into the content folder, runs the program
#   <prefix>/lib/kimbalo/kimbalo          the program itself
#   <prefix>/share/kimbalo/               content folder: donnees/, images/, sons/
#   <prefix>/share/applications/kimbalo.desktop
#   <prefix>/share/icons/hicolor/NxN/apps/kimbalo.png
#   <prefix>/share/metainfo/org.kimbalo.kimbalo.metainfo.xml
#
# The launcher finds everything relative to its own place, so any prefix works,
# a relative one too: cmake --install build --prefix ./out && ./out/bin/kimbalo
#
# Debian package: cd build && cpack -G DEB

set(KIMBALO_ID org.kimbalo.kimbalo)
set(KIMBALO_DOSSIER_PROGRAMME lib/kimbalo)
set(KIMBALO_DOSSIER_CONTENU share/kimbalo)
set(KIMBALO_DIST ${CMAKE_SOURCE_DIR}/dist)

# The program, out of the command path: only the launcher goes into bin/.
install(TARGETS kimbalo RUNTIME DESTINATION ${KIMBALO_DOSSIER_PROGRAMME})

configure_file(${KIMBALO_DIST}/kimbalo.sh ${CMAKE_BINARY_DIR}/installation/kimbalo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/installation/kimbalo DESTINATION bin)

# The content folder, without the builder's stamps and signatures (hidden files).
install(DIRECTORY ${DATA}/ DESTINATION ${KIMBALO_DOSSIER_CONTENU}
  REGEX "/\\.[^/]*$" EXCLUDE)

install(FILES ${KIMBALO_DIST}/kimbalo.desktop DESTINATION share/applications)

configure_file(${KIMBALO_DIST}/${KIMBALO_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/installation/${KIMBALO_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installation/${KIMBALO_ID}.metainfo.xml DESTINATION share/metainfo)

# Icons drawn by the content builder, one per usual size (icone.png is the 32x32 one).
foreach(taille 16 22 24 32 48 64 128 256)
  if(taille EQUAL 32)
    set(source ${RES}/icone.png)
  else()
    set(source ${RES}/icone-${taille}.png)
  endif()
  install(FILES ${source} DESTINATION share/icons/hicolor/${taille}x${taille}/apps RENAME kimbalo.png)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/COPYING DESTINATION share/doc/kimbalo)

# ---- Debian package ----
set(CPACK_PACKAGE_NAME kimbalo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Les auteurs de Kimbalo")
set(CPACK_PACKAGE_CONTACT "Les auteurs de Kimbalo <kimbalo@kimbalo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reading tutor for young French-speaking children / apprendre à lire")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/COPYING)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Les auteurs de Kimbalo <kimbalo@kimbalo.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kimbalo.example/)
# Libraries come from dpkg-shlibdeps (package dpkg-dev); the fonts the windows and
# their labels ask for, Qt's platform and SQLite plugins and its French texts are only
# loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libsndfile (the import of the adult's recordings) and LAME (their encoding) are
# linked and found by dpkg-shlibdeps too; named here as well so that a build
# without dpkg-dev still asks for them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue, fonts-liberation2, fonts-dejavu-core, qt6-qpa-plugins, libqt6sql6-sqlite, qt6-translations-l10n, libsndfile1, libmp3lame0")
# The synopsis line is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kimbalo helps young children learn to read French, by ear and with the
mouse only. Six pupils stand for six kinds of exercises: letters,
syllables, small words, two sets of words and sentences to complete.
The program says a letter, a syllable or a word aloud and shows three
written forms; the child clicks the right one, and a spoken praise or
correction answers every click.
.
Kimbalo aide les jeunes enfants à apprendre à lire en français, à
l'oreille et uniquement avec la souris. Six élèves représentent six
sortes d'exercices : les lettres, les syllabes, les petits mots, deux
séries de mots et des phrases à compléter. Le programme prononce une
lettre, une syllabe ou un mot et montre trois écritures ; l'enfant
clique sur la bonne, et un encouragement ou une correction parlés
répondent à chaque clic.")

include(CPack)
