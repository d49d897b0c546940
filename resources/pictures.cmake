# The built-in pictures are drawn at build time from the texts in pictures/: the file
# pictures/TYPE/NAME.txt becomes the JPEG resource ":/TYPE/NAME", and the same picture at twice
# the pixels ":/TYPE/NAME@2x" for screens with a device pixel ratio above 1 (Qt's naming of
# high-density variants). A folder's common.txt is read before each of its texts. Changing a
# text (or the generator) redraws that picture.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)

set(_picture_src ${CMAKE_CURRENT_SOURCE_DIR}/pictures)
set(_picture_out ${CMAKE_CURRENT_BINARY_DIR}/pictures)

file(GLOB _picture_types LIST_DIRECTORIES true CONFIGURE_DEPENDS ${_picture_src}/*)
foreach(_type_dir IN LISTS _picture_types)
  if(NOT IS_DIRECTORY ${_type_dir})
    continue()
  endif()
  get_filename_component(_type ${_type_dir} NAME)
  file(GLOB _texts CONFIGURE_DEPENDS ${_type_dir}/*.txt)
  list(FILTER _texts EXCLUDE REGEX "/common\\.txt$")
  set(_common "")
  if(EXISTS ${_type_dir}/common.txt)
    set(_common ${_type_dir}/common.txt)
  endif()
  set(_jpegs "")
  foreach(_text IN LISTS _texts)
    get_filename_component(_name ${_text} NAME_WE)
    foreach(_scale 1 2)
      if(_scale EQUAL 1)
        set(_alias ${_name})
      else()
        set(_alias ${_name}@${_scale}x)
      endif()
      set(_jpeg ${_picture_out}/${_type}/${_alias}.jpg)
      add_custom_command(
        OUTPUT ${_jpeg}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_picture_out}/${_type}
        # The generator is a build tool: leak reports of a sanitizer build are no concern of it.
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:zettaro_picgen> --scale ${_scale} ${_jpeg} ${_common} ${_text}
        DEPENDS zettaro_picgen ${_common} ${_text}
        COMMENT "Drawing picture ${_type}/${_alias}"
        VERBATIM)
      set_source_files_properties(${_jpeg} PROPERTIES QT_RESOURCE_ALIAS ${_alias} GENERATED TRUE)
      list(APPEND _jpegs ${_jpeg})
    endforeach()
  endforeach()
  if(_jpegs)
    qt_add_resources(zettaro_base "res_${_type}" PREFIX "/${_type}" FILES ${_jpegs})
  endif()
endforeach()
