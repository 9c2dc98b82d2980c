#!/bin/bash
# The command letters with keyboard layouts of other alphabets and of other Latin ones. A layout
# that types Cyrillic or Greek gives each letter key the letter a US keyboard has there (the key at
# A saves to slot A); one that types Latin letters goes by the printed letter (AZERTY's A, where a US
# keyboard has Q, saves to A, and its Q at A's position saves nothing). A player with two layouts
# switches between them while the game runs, and the letter goes by the layout in force at the key.
#   other_alphabet.sh QUADRIMOSAIC QUADRIMOSAIC-SCRIPT
set -u
. "$(dirname "$0")/xvfb_session.bash"
begin_window_test "$@"
if ! command -v setxkbmap >/dev/null 2>&1; then
    echo "SKIP: setxkbmap is not installed (scripts/bootstrap installs it)"
    exit 0
fi
mkdir -p "$WORK/window"

# Puts layouts $1 in force (a comma between two: the first active, the second a switch away) and
# checks that the server took them: keycode $2's symbols match $3 from their start. The server (started with
# -noreset) keeps the keymap after setxkbmap, its last client, has gone.
layout() {
    setxkbmap -layout "$1" || fail "setxkbmap -layout $1 failed"
    xmodmap -pke | grep -q "^keycode *$2 = $3" ||
        fail "the server did not take the layout $1: $(xmodmap -pke | grep "^keycode *$2 =")"
}

# The slots that hold a saved game, as "A C".
saved_slots() {
    local s list=""
    for s in A B C; do
        [ -f "$WORK/window/vemka\$$s.dat" ] && list="$list $s"
    done
    echo "${list# }"
}

# Presses keys $2... with no saved game left from before, and checks that, once the game has come
# to rest, exactly the slots $1 hold a saved game. $CASE names the case in a failure.
expect_saves() {
    local want=$1 mark
    shift
    rm -f "$WORK/window/"vemka*.dat
    mark=$(log_lines)
    keys "$@"
    wait_idle "$mark"
    [ "$(saved_slots)" = "$want" ] || fail "$CASE: keys $* saved to slots '$(saved_slots)', not '$want'"
    for s in $want; do
        [ "$(wc -l <"$WORK/window/vemka\$$s.dat")" = 88 ] || fail "$CASE: the game in slot $s is not whole"
    done
}

# Set before the game starts: the layout the player's desktop has when the window opens.
layout ru 38 'Cyrillic_ef'
start_game "$WORK/window"
wait_idle
new_game
# Up then Down: whichever row the blank is on, at least one of them moves a block.
keys Up Down

# Each case: the layouts, a key of theirs and its symbols (that they are in force), the keys
# pressed, the slots saved. xdotool presses a key of the second layout with that layout active, as
# the player's switch would have it; a fault there shows as the wrong slot or none.
while read -r CASE layouts keycode symbols want pressed; do
    [ "$CASE" = ru ] || layout "$layouts" "$keycode" "$symbols"
    expect_saves "${want//+/ }" ${pressed//+/ }
done <<'EOF'
ru            ru     38 Cyrillic_ef           A    Cyrillic_ef
ru-shift      ru     38 Cyrillic_ef           C    Cyrillic_ES
greek         gr     56 Greek_beta            B    Greek_beta
azerty        fr     24 a                     C    q+c
azerty-a      fr     24 a                     A    a
us            us     38 a                     A+B  a+b
fr-then-ru    fr,ru  38 q.*Cyrillic_ef         A    Cyrillic_ef
ru-then-fr    ru,fr  24 Cyrillic_shorti.*a    A    a
ru-then-fr-q  ru,fr  38 Cyrillic_ef.*q        B    q+b
EOF

keys Escape Escape
wait_held
keys space
wait_game_end
[ "$STATUS" = 0 ] || fail "status $STATUS"
echo "PASS: the command letters by position with Cyrillic and Greek layouts, by letter with Latin ones"
