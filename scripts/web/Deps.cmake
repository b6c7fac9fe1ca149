# The browser build's libraries: built by scripts/web.sh into TANSY_WEB_PREFIX, given the same
# target names the desktop build gets from pkg-config and find_package, so the rest of
# CMakeLists.txt reads the same for both.
if(NOT TANSY_WEB_PREFIX)
  message(FATAL_ERROR "The browser build is made by scripts/web.sh (TANSY_WEB_PREFIX names its libraries)")
endif()
set(P ${TANSY_WEB_PREFIX})
include_directories(SYSTEM ${P}/include/recastnavigation ${P}/include/stb)
link_directories(${P}/lib)
# The game catches the JSON reader's exceptions; a routine that hands over to another resumes
# it with a tail call (every browser with WebGL 2 on phones today has them); the toolchain's
# libc++ 13 keeps coroutines under std::experimental, which engine/core/Coro.h handles.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

function(tansy_web_lib name)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()
tansy_web_lib(PkgConfig::SDL2 INCLUDE ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
tansy_web_lib(PkgConfig::EPOXY INCLUDE ${CMAKE_SOURCE_DIR}/scripts/web/include)
tansy_web_lib(PkgConfig::BULLET INCLUDE ${P}/include/bullet
  LIBS "${P}/lib/libBulletSoftBody.a;${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
tansy_web_lib(PkgConfig::SQLITE INCLUDE ${P}/include LIBS ${P}/lib/libsqlite3.a)
tansy_web_lib(fmt::fmt INCLUDE ${P}/include DEFINES FMT_HEADER_ONLY=1)
tansy_web_lib(nlohmann_json::nlohmann_json INCLUDE ${P}/include)
tansy_web_lib(glm::glm INCLUDE ${P}/include)
tansy_web_lib(Threads::Threads)
