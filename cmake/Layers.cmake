# Each engine folder is an OBJECT library (a "layer"). The shared library `tarnix` is made of
# all layers; a layer's test program links just the layers it needs, so a half-finished folder
# higher up never stops the tests of a lower one from building.

set(TARNIX_LAYERS "")

# tarnix_layer(<name> <folder> [HEADER_ONLY] [DEPS layer...] [LIBS lib...])
# Every engine folder exists and has sources, except one declared HEADER_ONLY (contracts).
function(tarnix_layer name folder)
  cmake_parse_arguments(L "HEADER_ONLY" "" "DEPS;LIBS" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "Layer ${name}: the folder ${CMAKE_CURRENT_SOURCE_DIR}/${folder} is missing")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(L_HEADER_ONLY AND srcs)
    message(FATAL_ERROR "Layer ${name} is declared HEADER_ONLY but ${folder} has sources: ${srcs}")
  endif()
  if(NOT L_HEADER_ONLY AND NOT srcs)
    message(FATAL_ERROR "Layer ${name}: ${folder} has no .cpp files (declare it HEADER_ONLY if it is meant so)")
  endif()
  if(L_HEADER_ONLY)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_LIBS})
    return()
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(${name} PRIVATE TARNIX_BUILDING_ENGINE)
  foreach(dep ${L_DEPS})
    target_link_libraries(${name} PUBLIC ${dep})
  endforeach()
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  set_property(GLOBAL APPEND PROPERTY TARNIX_LAYER_LIST ${name})
endfunction()

# tarnix_objects_of(<out-var> layer...): the object files of the layers and all they depend on.
function(tarnix_objects_of out)
  set(result "")
  foreach(layer ${ARGN})
    list(APPEND result $<TARGET_OBJECTS:${layer}>)
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tarnix_link_layers(<target> layer...): links the layers' objects and usage requirements.
# List every layer the target needs: objects are not passed on from layer to layer.
function(tarnix_link_layers target)
  foreach(layer ${ARGN})
    target_link_libraries(${target} PRIVATE ${layer})
  endforeach()
endfunction()

# The engine layers from the bottom up; a layer may use those before it.
set(TARNIX_ENGINE_LAYERS tarnix_platform tarnix_core tarnix_graphics tarnix_assets tarnix_app tarnix_gui)
