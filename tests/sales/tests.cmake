# The seeded property test compares every kept figure (the home page's among
# them) with a fresh computation after each step.
if(TARGET test_sales AND TARGET tarvelo_reports)
  target_link_libraries(test_sales PRIVATE tarvelo_reports)
endif()
