# tobrix_layer(name FOLDERS dir... LINKS target... [PRIVATE_LINKS target...])
# One layer of the platform or of the host: a shared library (never static, so
# the process-wide settings, the dialog service and the exception types exist
# once in the process) made of every source of its folders. The folders are
# globbed, so a file added to one is built without an edit here.
# A layer links only the layers below it, and a symbol it uses without linking
# its layer fails the link: an arrow that points up cannot creep in.
function(tobrix_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(files)
  foreach(dir ${L_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  add_library(${name} SHARED ${files})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
  # The sanitizer's runtime resolves some of its symbols only at load time.
  if(NOT TOBRIX_ASAN)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
