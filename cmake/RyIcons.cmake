# Icons: the build lays out ${RY_ICONS_DIR}/default/<area>/<name>.png, the
# folder the program and the tests read icons from:
#   - files committed under icons/default/ are copied as they are;
#   - our own drawings, icons/svg/<area>/<name>.svg, are rendered to
#     <area>/<name>.png with rsvg-convert, at the width and height the
#     drawing's <svg> element states (24 x 24 when it states none): small
#     marks drawn inside calendar blocks are 12 x 12;
#   - generic icons are copied from the installed icon theme through the
#     table icons/theme-icons.txt (our name -> theme icon name; a theme name
#     with a folder, such as actions/<name>, is looked for beside the
#     legacy folder, in the theme's folder of the same size).
# Each file is its own rule, so a rebuild touches only what changed.
set(RY_ICONS_DIR "${CMAKE_BINARY_DIR}/icons")
set(RY_ICON_THEME_DIR "/usr/share/icons/Adwaita/24x24/legacy" CACHE PATH
  "Folder of the icon theme's PNG images that icons/theme-icons.txt names")
set(RY_ICON_SIZE 24)

function(ry_add_icons)
  set(src "${CMAKE_SOURCE_DIR}/icons")
  set(out "${RY_ICONS_DIR}/default")
  set(outputs "")

  file(GLOB_RECURSE committed CONFIGURE_DEPENDS RELATIVE "${src}/default" "${src}/default/*")
  foreach(rel ${committed})
    add_custom_command(OUTPUT "${out}/${rel}"
      COMMAND ${CMAKE_COMMAND} -E copy "${src}/default/${rel}" "${out}/${rel}"
      DEPENDS "${src}/default/${rel}" VERBATIM)
    list(APPEND outputs "${out}/${rel}")
  endforeach()

  file(GLOB_RECURSE drawings CONFIGURE_DEPENDS RELATIVE "${src}/svg" "${src}/svg/*.svg")
  if(drawings)
    find_program(RY_RSVG_CONVERT rsvg-convert)
    if(NOT RY_RSVG_CONVERT)
      message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the icons; "
        "scripts/setup.sh installs it")
    endif()
  endif()
  foreach(rel ${drawings})
    string(REGEX REPLACE "\\.svg$" ".png" png "${rel}")
    get_filename_component(dir "${out}/${png}" DIRECTORY)
    set(width ${RY_ICON_SIZE})
    set(height ${RY_ICON_SIZE})
    file(READ "${src}/svg/${rel}" drawing LIMIT 400)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${src}/svg/${rel}")
    if(drawing MATCHES "<svg[^>]* width=\"([0-9]+)\"")
      set(width ${CMAKE_MATCH_1})
    endif()
    if(drawing MATCHES "<svg[^>]* height=\"([0-9]+)\"")
      set(height ${CMAKE_MATCH_1})
    endif()
    add_custom_command(OUTPUT "${out}/${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND ${RY_RSVG_CONVERT} -w ${width} -h ${height}
              -o "${out}/${png}" "${src}/svg/${rel}"
      DEPENDS "${src}/svg/${rel}" VERBATIM)
    list(APPEND outputs "${out}/${png}")
  endforeach()

  set(table "${src}/theme-icons.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  file(STRINGS "${table}" lines)
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    string(REGEX MATCH "^([^ \t]+)[ \t]+([^ \t]+)[ \t]*$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "icons/theme-icons.txt: cannot read the line '${line}'")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(themeName "${CMAKE_MATCH_2}")
    if(themeName MATCHES "/")
      # A name with a folder is taken from the theme's folder of that size
      # (the parent of the legacy images), e.g. actions/<name>.
      get_filename_component(themeSizeDir "${RY_ICON_THEME_DIR}" DIRECTORY)
      set(themeFile "${themeSizeDir}/${themeName}.png")
    else()
      set(themeFile "${RY_ICON_THEME_DIR}/${themeName}.png")
    endif()
    if(NOT EXISTS "${themeFile}")
      message(FATAL_ERROR "The icon theme has no ${themeFile} for ${name}; "
        "scripts/setup.sh installs the theme (adwaita-icon-theme)")
    endif()
    add_custom_command(OUTPUT "${out}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy "${themeFile}" "${out}/${name}"
      DEPENDS "${themeFile}" "${table}" VERBATIM)
    list(APPEND outputs "${out}/${name}")
  endforeach()

  add_custom_target(ry_icons ALL DEPENDS ${outputs})
endfunction()
