# The kept-figures test changes the document through the record save and
# delete of tables/, beside the home page it compares.
if(TARGET test_reports AND TARGET tarvelo_tables)
  target_link_libraries(test_reports PRIVATE tarvelo_tables)
endif()
