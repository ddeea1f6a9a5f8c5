target_link_libraries(${name} PRIVATE KwDirectDraw)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
