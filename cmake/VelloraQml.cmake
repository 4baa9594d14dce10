# vellora_add_qml(<files...>): adds QML files of the current folder to the Vellora module (the app target).
# qt_target_qml_sources on its own is not enough from a second folder on Qt 6.4: the rule that compiles the
# QML to C++ is only kept when a target of the same folder asks for its output, so each folder gets a small
# target that does.
function(vellora_add_qml)
  qt_target_qml_sources(app QML_FILES ${ARGN})
  get_target_property(sources app SOURCES)
  set(compiled "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^${CMAKE_CURRENT_BINARY_DIR}/\\.rcc/qmlcache/")
      list(APPEND compiled ${source})
    endif()
  endforeach()
  if(compiled)
    string(MD5 tag "${CMAKE_CURRENT_SOURCE_DIR}")
    string(SUBSTRING "${tag}" 0 8 tag)
    add_custom_target(app_qmlcache_${tag} DEPENDS ${compiled})
    add_dependencies(app app_qmlcache_${tag})
  endif()
endfunction()
