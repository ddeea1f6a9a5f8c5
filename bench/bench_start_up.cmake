# The floor the program's start-up is measured against; it is copied beside the program.
add_executable(bench_start_up_floor StartUpFloor.cpp)
target_link_libraries(bench_start_up_floor PRIVATE platform_mfc)
target_compile_definitions(bench_start_up
                           PRIVATE VANDREL_START_UP_FLOOR="$<TARGET_FILE:bench_start_up_floor>")
