# The translations of the Qt realisation (included from src/qt/CMakeLists.txt, after folivex_qt).
#
# translations/folivex_<language>.ts are the sources; lrelease compiles them to
# <build>/share/folivex/translations/folivex_<language>.qm, the same layout as an installation
# (<prefix>/share/folivex/translations), and the .qm files are also compiled into the library as
# the resource :/folivex/translations, so folivex::qt::installTranslator finds them wherever the
# library goes. The target folivex_lupdate refreshes the .ts files from the sources, always with
# the same options (no line numbers, no entries whose text has left the sources), so that a run
# changes nothing unless the texts have changed.
find_package(Qt6 6.2 QUIET COMPONENTS LinguistTools)
if(NOT Qt6LinguistTools_FOUND)
  message(WARNING "Qt 6 LinguistTools not found (Debian: qt6-tools-dev, qt6-l10n-tools): the "
                  "preview is built without its translations")
  return()
endif()

include(GNUInstallDirs)
set(FOLIVEX_TS_FILES
  ${PROJECT_SOURCE_DIR}/translations/folivex_de.ts
  ${PROJECT_SOURCE_DIR}/translations/folivex_fr.ts)
set(FOLIVEX_QM_DIR ${PROJECT_BINARY_DIR}/share/folivex/translations CACHE INTERNAL
  "The compiled translations in the build tree")
set_source_files_properties(${FOLIVEX_TS_FILES} PROPERTIES OUTPUT_LOCATION ${FOLIVEX_QM_DIR})
qt_add_lrelease(folivex_qt TS_FILES ${FOLIVEX_TS_FILES} QM_FILES_OUTPUT_VARIABLE FOLIVEX_QM_FILES
  NO_GLOBAL_TARGET)

# The compiled translations inside the library.
set(FOLIVEX_QRC ${CMAKE_CURRENT_BINARY_DIR}/folivex_translations.qrc)
set(qrc "<RCC>\n  <qresource prefix=\"/folivex/translations\">\n")
foreach(qm ${FOLIVEX_QM_FILES})
  get_filename_component(name ${qm} NAME)
  string(APPEND qrc "    <file alias=\"${name}\">${qm}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${FOLIVEX_QRC} CONTENT "${qrc}" @ONLY)
qt_add_resources(FOLIVEX_QM_RESOURCE ${FOLIVEX_QRC})
target_sources(folivex_qt PRIVATE ${FOLIVEX_QM_RESOURCE})
target_compile_definitions(folivex_qt PRIVATE FOLIVEX_HAS_TRANSLATIONS)

install(FILES ${FOLIVEX_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/folivex/translations)

# Where lupdate reads the texts: the realisation's sources (all its folders) and public headers,
# with the include folder it needs to see each class's namespace (so that a context is the class's
# full name, as tr() looks it up).
set(FOLIVEX_LUPDATE_ARGS
  ${PROJECT_SOURCE_DIR}/src/qt ${PROJECT_SOURCE_DIR}/include/folivex/qt
  -I ${PROJECT_SOURCE_DIR}/include -I ${PROJECT_SOURCE_DIR}/src
  -extensions cpp,h -locations none -no-obsolete -silent)
set(FOLIVEX_LUPDATE_ARGS ${FOLIVEX_LUPDATE_ARGS} CACHE INTERNAL "lupdate's arguments but -ts")
add_custom_target(folivex_lupdate
  COMMAND Qt6::lupdate ${FOLIVEX_LUPDATE_ARGS} -ts ${FOLIVEX_TS_FILES}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Refreshing translations/*.ts from the sources"
  VERBATIM)
