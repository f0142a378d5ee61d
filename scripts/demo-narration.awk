# Turn a bramble-host transcript into the demo's narration: each narration (the
# script's consecutive echo lines) as one paragraph, and below it what the tools
# did, as the user would see it. The run's machinery (start-up's definitions and
# requests, the script lines themselves, notifications, dialog items and labels,
# the searches behind a command) stays in the transcript file; what the user
# types into a dialog shows, another client's call shows with the plug-in's
# answer, and the menu tree shows its menus only, each with the number of its
# commands.
#   awk -f scripts/demo-narration.awk TRANSCRIPT
BEGIN {
  n = split("script notify notify-answer notification-request command-define menu-define menu-add " \
            "version-read plugin-folder-read install host load initialize command dialog-event " \
            "dialog-label dialog-place dialog-front dialog-recreate redisplay batch scroll fcode find end", kinds, " ")
  for (i = 1; i <= n; i++) skip[kinds[i]] = 1
}

# Print the menus gathered so far, each with the commands it holds itself.
function flushMenus(   i) {
  for (i = 1; i <= menus; i++)
    print "    " menu[i] (commands[i] ? " (" commands[i] " command" (commands[i] > 1 ? "s" : "") ")" : "")
  menus = 0
}

/^menu: / {
  line = substr($0, 7)
  match(line, /^ */)
  depth = RLENGTH
  item = substr(line, depth + 1)
  if (item ~ /^menu / || item == "(in no menu)") {
    menu[++menus] = $0
    commands[menus] = 0
    at[depth] = menus
  } else if (item ~ /^command /) {
    commands[at[depth - 2]]++
  }
  next
}
menus { flushMenus() }

# A narration is one paragraph: a blank line only before its first line.
/^echo: / {
  if (!narrating) print ""
  narrating = 1
  print substr($0, 7)
  next
}
/^script: / {
  if ($0 !~ /^script: echo( |$)/) narrating = 0
  call = ""
  if ($0 ~ /^script: call /) call = substr($0, 14)
}
/^dialog-event: [^ ]+ item [0-9]+ type "/ {
  typed = index($0, " type \"")
  print "    the user types " substr($0, typed + 6) " into " substr($0, 15, typed - 15)
  next
}
call != "" && /^notify-answer: / { print "    another client calls \"" call "\": the plug-in answers " substr($0, 16); next }
{ kind = substr($0, 1, index($0, ":") - 1) }
!(kind in skip) { print "    " $0 }
END { flushMenus() }
