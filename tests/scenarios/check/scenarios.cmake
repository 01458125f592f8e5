# `haulage --check`: every scene of a ladder checked as it would be before loading, each
# problem on a line of its own, a summary last, exit 2 when anything is wrong.
set(check_fx ${CMAKE_CURRENT_LIST_DIR}/ladder)
haulage_scenario(check_broken_ladder
  ARGS --check ${check_fx}/ladder.json
  EXIT 2 OUTPUT
    "(^|\n)broken.json: /objects/0/components/0/fields/fieldOfView: expected a number\n"
    "(^|\n)broken.json: /objects/1/position: expected \\[x, y, z\\]"
    "(^|\n)broken.json: /objects/1/components/0/type: unknown component type 'Cameera'"
    "(^|\n)templates/props.json: /templates/Lamp/components/0/fields/depth: expected a number\n"
    "(^|\n)missing.json: /: cannot read the file"
    "\ncheck: 4 scenes in 1 ladder, 5 problems in 3 files\n$")
haulage_scenario(check_shipped_ladders ARGS --check
  EXIT 0 OUTPUT "^check: [0-9]+ scenes in [0-9]+ ladders, no problems\n$")
haulage_scenario(check_ladder_by_name ARGS --check horse
  EXIT 0 OUTPUT "^check: [0-9]+ scenes in 1 ladder, no problems\n$")
haulage_scenario(check_unknown_ladder ARGS --check nosuch
  EXIT 2 OUTPUT "--check: no ladder named 'nosuch'")
