#!/usr/bin/env bash
# Checks that module libraries only depend downwards: every module folder has a layer,
# an include or a CMake dependency may only point to the same or a lower layer, and
# no two module libraries depend on each other, directly or through others.
# Exits non-zero and lists each offending edge (with the file that makes it).
set -euo pipefail
cd "$(dirname "$0")/.."

# Layer of each module folder, from the bottom up. A folder with a CMakeLists.txt (library or program)
# that is missing here fails the check, so a new module has to be placed deliberately.
declare -A LAYER=(
    [platform/runtime]=0
    [platform/encoding]=1
    [platform/codecs]=1
    [platform/regex]=1
    [platform/secrets]=1
    [platform/taskbar]=1
    [platform/sftp]=1
    [platform/network]=1
    [platform/crash]=1
    [inkory/core/util]=2
    [inkory/addons/images]=3
    [inkory/addons/completion]=3
    [inkory/addons/codecs]=3
    [inkory/core/buffer]=3
    [inkory/core/options]=4
    [inkory/addons/search]=4
    [inkory/addons/json]=5
    [inkory/addons/highlighter]=6
    [inkory/core/input]=7
    [inkory/addons/folding]=7
    [inkory/core/document]=8
    [inkory/core/editing]=8
    [inkory/core/marks]=8
    [inkory/core/view]=9
    [inkory/core/paint]=10
    [inkory/addons/spelling]=11
    [inkory/addons/export]=11
    [inkory/core/control]=12
    [inkory/addons/macros]=13
    [inkory/addons/printing]=13
    [inkory/demo]=14
    [app/foundation]=20
)
# Everything under app/ sits above the control and its add-ons; app subsystems order among
# themselves by the cycle check alone.
APP_LAYER=20

modules=()
while IFS= read -r list; do
    modules+=("$(dirname "$list")")
done < <(find platform inkory app -name CMakeLists.txt 2>/dev/null | sort)

status=0
for m in "${modules[@]}"; do
    if [[ -z "${LAYER[$m]:-}" && "$m" == app/* ]]; then
        LAYER[$m]=$APP_LAYER
    fi
    if [[ -z "${LAYER[$m]:-}" ]]; then
        echo "layer check: module folder $m has no layer in scripts/check-layers.sh"
        status=1
    fi
done

edges_file=$(mktemp)
trap 'rm -f "$edges_file"' EXIT

# Include edges: each file belongs to the longest module folder that holds it (nested module
# folders are modules of their own), and so does each included path.
grep -rEHo '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' platform inkory app \
        --include='*.h' --include='*.cpp' 2>/dev/null |
    awk -v mods="${modules[*]}" '
        BEGIN { n = split(mods, m, " ") }
        function owner(path,   i, best) {
            best = ""
            for (i = 1; i <= n; i++)
                if (index(path, m[i] "/") == 1 && length(m[i]) > length(best)) best = m[i]
            return best
        }
        {
            file = substr($0, 1, index($0, ":") - 1)
            inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
            from = owner(file); to = owner(inc)
            if (from != "" && to != "" && from != to) print from, to, file
        }' >> "$edges_file"

# Declared link dependencies count as edges too; what only a module's test program links
# (TEST_DEPS, up to the next DEPS) is not a dependency of the library.
for m in "${modules[@]}"; do
    for dep in $(tr -s ' \t()' '\n' < "$m/CMakeLists.txt" |
            awk '$0 == "TEST_DEPS" { skip = 1 } $0 == "DEPS" { skip = 0 } !skip' |
            grep -E '^(platform|inkory|app)_' || true); do
        for t in "${modules[@]}"; do
            [[ "${t//\//_}" == "$dep" && "$t" != "$m" ]] && echo "$m $t $m/CMakeLists.txt" >> "$edges_file"
        done
    done
done

while read -r from to file; do
    lf="${LAYER[$from]:-}"; lt="${LAYER[$to]:-}"
    [[ -n "$lf" && -n "$lt" ]] || continue
    if (( lt > lf )); then
        echo "layer check: $from (layer $lf) depends on higher $to (layer $lt) in $file"
        status=1
    fi
done < <(sort -u "$edges_file")

# tsort reports every loop it finds on stderr.
if ! cut -d' ' -f1,2 "$edges_file" | sort -u | tsort > /dev/null 2> >(sed 's/^/layer check: /' >&2); then
    echo "layer check: the module libraries depend on each other in a cycle (see the loop above)"
    status=1
fi

if (( status == 0 )); then
    echo "layer check: ${#modules[@]} modules, every dependency points downwards"
fi
exit $status
