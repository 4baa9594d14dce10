# Imported targets for the llama.cpp build that scripts/setup.d/50-llama.sh leaves in the user's cache:
#   Llama::llama   libllama with ggml (CPU back end)
#   Llama::common  the common library (chat templates, JSON schema to grammar)
#   Llama::mtmd    the multimodal library (audio input)
#   nlohmann_json::nlohmann_json  the nlohmann/json headers that llama.cpp ships
# Set VELLORA_LLAMA_PREFIX to use another installation.
set(VELLORA_LLAMA_COMMIT 80fb11ac73e66d89eae2c6a91d8a77428fa733ed)
if(NOT VELLORA_LLAMA_PREFIX)
  if(DEFINED ENV{VELLORA_LLAMA_PREFIX})
    set(_llama_prefix "$ENV{VELLORA_LLAMA_PREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_llama_prefix "$ENV{XDG_CACHE_HOME}/vellora/llama-${VELLORA_LLAMA_COMMIT}")
  else()
    set(_llama_prefix "$ENV{HOME}/.cache/vellora/llama-${VELLORA_LLAMA_COMMIT}")
  endif()
  set(VELLORA_LLAMA_PREFIX "${_llama_prefix}" CACHE PATH "Installation of llama.cpp built by scripts/setup.d")
endif()

if(NOT EXISTS "${VELLORA_LLAMA_PREFIX}/.complete")
  message(FATAL_ERROR "llama.cpp is not built at ${VELLORA_LLAMA_PREFIX}; run: bash scripts/setup.sh")
endif()

find_package(Threads REQUIRED)

function(_vellora_llama_import name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${VELLORA_LLAMA_PREFIX}/lib/${file}")
endfunction()

_vellora_llama_import(Llama::ggml_base libggml-base.a)
_vellora_llama_import(Llama::ggml_cpu libggml-cpu.a)
_vellora_llama_import(Llama::ggml libggml.a)
_vellora_llama_import(Llama::llama libllama.a)
_vellora_llama_import(Llama::common_base libllama-common-base.a)
_vellora_llama_import(Llama::httplib libcpp-httplib.a)
_vellora_llama_import(Llama::common libllama-common.a)
_vellora_llama_import(Llama::vendor_hash libvendor-hash.a)
_vellora_llama_import(Llama::mtmd libmtmd.a)

# The headers are marked as system headers so that our warning flags stay quiet about them.
set_target_properties(Llama::ggml_base PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${VELLORA_LLAMA_PREFIX}/include"
  INTERFACE_INCLUDE_DIRECTORIES "${VELLORA_LLAMA_PREFIX}/include"
  INTERFACE_LINK_LIBRARIES "Threads::Threads;m;dl")
set_target_properties(Llama::ggml_cpu PROPERTIES INTERFACE_LINK_LIBRARIES Llama::ggml_base)
set_target_properties(Llama::ggml PROPERTIES INTERFACE_LINK_LIBRARIES "Llama::ggml_cpu;Llama::ggml_base")
set_target_properties(Llama::llama PROPERTIES INTERFACE_LINK_LIBRARIES Llama::ggml)
set_target_properties(Llama::common PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${VELLORA_LLAMA_PREFIX}/include/common"
  INTERFACE_INCLUDE_DIRECTORIES "${VELLORA_LLAMA_PREFIX}/include/common"
  INTERFACE_LINK_LIBRARIES "Llama::common_base;Llama::httplib;Llama::llama")
set_target_properties(Llama::mtmd PROPERTIES INTERFACE_LINK_LIBRARIES "Llama::vendor_hash;Llama::llama")

# llama.cpp's common library ships its own nlohmann/json, newer than Debian's and with another inline ABI namespace,
# and takes JSON values in its interface. So that JSON values can cross between our code and that library, and the
# app library and the runner compile against one version, this is the only nlohmann/json target of the build. Its
# include folder holds nothing but a link to the nlohmann/ folder, so linking it exposes no other llama.cpp header.
set(_json_include_dir "${CMAKE_BINARY_DIR}/nlohmann_json")
file(REMOVE_RECURSE "${_json_include_dir}")
file(MAKE_DIRECTORY "${_json_include_dir}")
file(CREATE_LINK "${VELLORA_LLAMA_PREFIX}/include/nlohmann" "${_json_include_dir}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_json_include_dir}")
