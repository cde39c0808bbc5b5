#include "exitdeadline.h"

#include <cstdlib>
#include <thread>

void leaveAt(velmora::Deadline deadline, int status)
{
    std::thread([deadline, status] {
        std::this_thread::sleep_until(deadline.at());
        std::_Exit(status);
    }).detach();
}
