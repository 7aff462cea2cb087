# The installer as its users run it: in a terminal (tmux), and from install to
# uninstall with the real program, the real tools and no user service manager.
if(TARGET Instalar_Tarvelo)
  add_test(NAME installer_terminal
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/terminal_tmux.sh $<TARGET_FILE:Instalar_Tarvelo>)
  add_test(NAME installer_de_punta_a_punta
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/de_punta_a_punta.sh $<TARGET_FILE:Instalar_Tarvelo>
            $<TARGET_FILE:tarvelo>)
  set_tests_properties(installer_terminal installer_de_punta_a_punta PROPERTIES
    ENVIRONMENT "TZ=America/Argentina/Buenos_Aires" TIMEOUT 300)
endif()
