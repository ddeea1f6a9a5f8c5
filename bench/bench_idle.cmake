# The tests' own X server and XTest input; built here too when the tests are not.
if(NOT TARGET vandrel_test_x11)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/support/x11 ${CMAKE_CURRENT_BINARY_DIR}/x11)
endif()
target_link_libraries(bench_idle PRIVATE vandrel_test_x11)
