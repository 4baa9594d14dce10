# Warning flags for the project's own targets (never for third-party code).
function(vellora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
  if(VELLORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# C++ that qmlcachegen writes for QML bindings shadows its own parameters; keep the shadow warning off it.
# Runs once the whole tree is configured, when every QML file of a target is known.
function(vellora_quiet_generated_qml target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-Wno-shadow=local;-Wno-shadow=compatible-local")
    endif()
  endforeach()
endfunction()
