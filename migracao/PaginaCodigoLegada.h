#pragma once
#include <QByteArray>
#include <QString>

// Text of a legacy table in one of its DOS or Windows code pages, turned into Unicode (the
// program's own Windows-1252 conversions are core/PaginaCodigo).
class PaginaCodigoLegada {
public:
    // True when the code page is one this program can decode.
    static bool conhecida(int numero);
    // The code page of this number; an unknown number decodes as 437 (callers check `conhecida`).
    explicit PaginaCodigoLegada(int numero = 437);
    int numero() const { return m_numero; }
    QString decodifica(const char *bytes, qsizetype tamanho) const;
    QString decodifica(const QByteArray &bytes) const { return decodifica(bytes.constData(), bytes.size()); }

private:
    int m_numero;
    const char16_t *m_metadeAlta; // 128 code points for bytes 0x80-0xFF
};
