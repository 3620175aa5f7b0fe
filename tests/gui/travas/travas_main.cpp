// Looks, from a process of its own, at the POSIX record locks another process holds.
//   gui_travas PID ARQUIVO[:INICIO:TAMANHO]...
// For each file prints one line "sim" when process PID holds a lock that would stop a write lock
// on that byte range (whole file by default), "outro N" when another process N does, "nao" when
// nobody does, or "erro" when the file cannot be opened. The file is opened read-only and never
// closed before the process ends: this process has no locks of its own to lose.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: gui_travas PID ARQUIVO[:INICIO:TAMANHO]...\n");
        return 2;
    }
    const pid_t alvo = pid_t(std::atol(argv[1]));
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        off_t inicio = 0, tamanho = 0;
        if (const auto p2 = arg.rfind(':'); p2 != std::string::npos) {
            const auto p1 = arg.rfind(':', p2 - 1);
            if (p1 != std::string::npos) {
                inicio = off_t(std::atoll(arg.substr(p1 + 1, p2 - p1 - 1).c_str()));
                tamanho = off_t(std::atoll(arg.substr(p2 + 1).c_str()));
                arg = arg.substr(0, p1);
            }
        }
        const int fd = open(arg.c_str(), O_RDONLY);
        if (fd < 0) {
            std::printf("erro\n");
            continue;
        }
        struct flock f;
        std::memset(&f, 0, sizeof f);
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        f.l_start = inicio;
        f.l_len = tamanho;
        if (fcntl(fd, F_GETLK, &f) != 0)
            std::printf("erro\n");
        else if (f.l_type == F_UNLCK)
            std::printf("nao\n");
        else if (f.l_pid == alvo)
            std::printf("sim\n");
        else
            std::printf("outro %ld\n", long(f.l_pid));
    }
    std::fflush(stdout);
    return 0;
}
