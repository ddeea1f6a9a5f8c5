# The program and the floor it is measured against are copied into the fixture folder.
add_executable(bench_start_up_floor StartUpFloor.cpp)
target_link_libraries(bench_start_up_floor PRIVATE platform_mfc)
add_dependencies(bench_start_up Vandrel)
target_compile_definitions(
  bench_start_up PRIVATE VANDREL_PROGRAM="$<TARGET_FILE:Vandrel>"
  VANDREL_START_UP_FLOOR="$<TARGET_FILE:bench_start_up_floor>"
  VANDREL_DEMO_FOLDER="${CMAKE_SOURCE_DIR}/demo")
