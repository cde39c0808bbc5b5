#!/usr/bin/env bash
# The core libraries' tests again under the sanitizers, each in a build folder of its own: AddressSanitizer
# with UndefinedBehaviorSanitizer (and LeakSanitizer) for all of them, ThreadSanitizer for the threaded
# ones. Only these test programs and what they link are built.
# Usage: scripts/sanitizer-tests.sh [asan|tsan]   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
WHICH=${1:-all}

# The core libraries; the server access, the sign-in screens and the team screens against the
# product-server double, whose requests may still be in flight as their services go; the workflows screen,
# whose cards call back into it as its window closes.
ASAN_TESTS=(test_foundation_core test_foundation_logging test_database test_database_concurrency
            test_tracking_scores test_tracking_loop test_mail_message test_mail_client test_mail_sender
            test_server_wire test_account_wire test_ui_signin test_ui_teams_wire test_ui_workflows)
# The tracking path's threads: the tick on the serial queues (with a main queue of the test's own), the
# input reader with its hand-over and a lost X connection (on a real X server of the test's own), and the
# whole loop with one real tick handing its results to the main thread through Qt's event queue. The
# server's network thread, and the account service and the sign-in screens against the product-server
# double.
TSAN_TESTS=(test_foundation_core test_database_concurrency test_tracking_loop test_platform_x11_input
            test_tracking_endtoend test_server_wire test_server_graphql_wire test_account_wire test_ui_signin)

run_under() {
    local dir=$1 option=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -D"$option"=ON >/dev/null
    cmake --build "$dir" -j "$JOBS" --target "$@"
    local names
    names=$(IFS='|'; echo "$*")
    # A program whose cases run in groups is the ctest tests <program>.<group>.
    bash scripts/headless-session.sh ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600 \
        -R "^(${names})(\\.[a-z]+)?\$"
}

start=$(date +%s)
[ "$WHICH" = tsan ] || run_under build-asan VELMORA_ASAN "${ASAN_TESTS[@]}"
[ "$WHICH" = asan ] || run_under build-tsan VELMORA_TSAN "${TSAN_TESTS[@]}"
echo "sanitizer builds and tests: $(( $(date +%s) - start )) s"
