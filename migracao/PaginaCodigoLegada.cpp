/*
 * Decodes legacy single-byte text: each entry built from PaginasCodigo.inc pairs a code page
 * number with the 128 code points for bytes 0x80–0xFF. procura finds an entry by a linear scan,
 * and decodifica keeps bytes below 0x80 as they are.
 */
#include "migracao/PaginaCodigoLegada.h"

namespace {

struct Pagina {
    int numero;
    char16_t alta[128];
};

#define PAGINA(n, ...) {n, __VA_ARGS__},
const Pagina kPaginas[] = {
#include "migracao/PaginasCodigo.inc"
};
#undef PAGINA

const Pagina *procura(int numero)
{
    for (const Pagina &p : kPaginas)
        if (p.numero == numero)
            return &p;
    return nullptr;
}

} // namespace

bool PaginaCodigoLegada::conhecida(int numero)
{
    return procura(numero) != nullptr;
}

// An unknown number falls back to the 437 entry, so numero() can differ from the number asked for.
PaginaCodigoLegada::PaginaCodigoLegada(int numero)
{
    const Pagina *p = procura(numero);
    if (!p)
        p = procura(437);
    m_numero = p->numero;
    m_metadeAlta = p->alta;
}

QString PaginaCodigoLegada::decodifica(const char *bytes, qsizetype tamanho) const
{
    QString s(tamanho, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < tamanho; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = b < 0x80 ? char16_t(b) : m_metadeAlta[b - 0x80];
    }
    return s;
}
