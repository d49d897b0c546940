# Precompiled headers. Most of the build's time went into reading the same Qt, standard-library
# and GoogleTest headers again for every file; each library and test program now reads them
# once. The sets follow the layers: a library gets only the headers of the Qt modules it links.
option(ZETTARO_PCH "Precompile the headers most files of a layer include" ON)

set(_zettaro_pch_core
  <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <vector>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList>)
set(_zettaro_pch_gui ${_zettaro_pch_core} <QColor> <QImage> <QPainter>)
set(_zettaro_pch_widgets ${_zettaro_pch_gui}
  <QApplication> <QCheckBox> <QGroupBox> <QLabel> <QLineEdit> <QMessageBox> <QPushButton>
  <QWidget>)

# zettaro_precompile(<target> CORE|GUI|WIDGETS [TEST])
function(zettaro_precompile target set)
  if(NOT ZETTARO_PCH)
    return()
  endif()
  string(TOLOWER ${set} _set)
  set(_headers ${_zettaro_pch_${_set}})
  if("TEST" IN_LIST ARGN)
    list(APPEND _headers <gtest/gtest.h> <QTemporaryDir>)
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# ccache hands a file that uses a precompiled header to the compiler uncached unless told that
# the header's macros and time stamps may be trusted (ccache's manual, "Precompiled headers").
if(ZETTARO_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
