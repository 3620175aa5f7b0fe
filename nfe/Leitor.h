#pragma once
#include "core/DataHora.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>

#include <array>
#include <memory>

// How rCampo converts the content of an element.
enum TpcnTipoCampo : int {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6,
    tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};

// Text scanner under the NF-e XML reader: cuts groups out of the document by plain substring search
// of their tags (case-sensitive), keeps the last group of each nesting level 1..10 (level 0 is the
// document), and reads typed values out of the current group (tag search ignoring letter case).
// Absent groups and elements read as empty; only strict date/time and character-reference
// conversions fail (ELumexo).
//
// Groups are windows on a shared copy of the text, never copies, and every tag search goes through an
// index of the text's tags built once (TIndiceTags), so reading a document costs time in proportion to
// its size.
class TLeitor {
public:
    TLeitor();

    // The whole document to read.
    QString Arquivo() const;
    void SetArquivo(const QString &texto);
    // Arquivo := the piece [ini, ini + tam) of the text last given to SetArquivo, without copying it.
    void SetArquivoParte(qsizetype ini, qsizetype tam);
    // The text last given to SetArquivo (what SetArquivoParte cuts from).
    QStringView TextoBase() const;

    // The current group: the last extraction's result, or any text the caller stores.
    QString Grupo() const;
    void SetGrupo(const QString &texto);

    // Extracts the ocorrencia-th group `tagAbre` (closing tag `tagFecha`, the same when empty) from
    // level nivel - 1 into level nivel and Grupo; returns it, or empty when absent.
    QString rExtrai(int nivel, QStringView tagAbre, QStringView tagFecha = {}, int ocorrencia = 1);
    // rExtrai without copying the group out: true when the group was found.
    bool Extrai(int nivel, QStringView tagAbre, QStringView tagFecha = {}, int ocorrencia = 1);

    // Content of the first element `tag` of Grupo converted by `tipo`: QString, int or double
    // (real and date-time).
    QVariant rCampo(TpcnTipoCampo tipo, QStringView tag, QStringView tagParar = {});
    // The same, typed: text kinds (tcStr, tcEsp), integer, decimal (tcDe*), date/time kinds.
    QString rTexto(TpcnTipoCampo tipo, QStringView tag, QStringView tagParar = {});
    int rInteiro(QStringView tag, QStringView tagParar = {});
    double rDecimal(QStringView tag, QStringView tagParar = {});
    TDateTime rData(TpcnTipoCampo tipo, QStringView tag, QStringView tagParar = {});
    // The element's content, trimmed, unconverted (empty when absent).
    QString Conteudo(QStringView tag, QStringView tagParar = {});

    // The CNPJ element, or the CPF element when the CNPJ is empty.
    QString rCampoCNPJCPF(QStringView tagParar = {});
    // Value of an attribute (`Id=`, `versao=`, ...) found after the first occurrence of `tag` in Grupo.
    QString rAtributo(QStringView atributo, QStringView tag = {});

    // Level slot n (0..10) as text, for inspection.
    QString Nivel(int n) const;

    // Conversions shared with the reader.
    // Resolves &amp; &lt; &gt; &quot; &#39; and &#xHH...; references, then trims.
    static QString ResolveReferencias(QStringView texto);
    // The decimal rule: '.' and ',' are both the separator, no grouping; false when it does not convert.
    static bool ConverteDecimal(QStringView texto, double &valor);
    // The grammar of that rule on untrimmed text: [sign] digits [('.' | ',') digits] [('e' | 'E')
    // [sign] digits], with a digit before the exponent. Writes the C form ("12.50", "1e2"),
    // NUL-terminated, into `numero`; false when the text is not such a number.
    static bool FormaCDecimal(QStringView texto, QVarLengthArray<char, 64> &numero);
    // Removes leading and trailing characters with codes up to 32.
    static QStringView Apara(QStringView texto)
    {
        // Inline: called several times per field, mostly on text with nothing to trim.
        const char16_t *d = texto.utf16();
        qsizetype i = 0, f = texto.size();
        while (i < f && d[i] <= 32)
            ++i;
        while (f > i && d[f - 1] <= 32)
            --f;
        return QStringView(d + i, f - i);
    }

private:
    struct Texto;
    // A window [ini, ini + tam) on a shared text.
    struct Trecho {
        std::shared_ptr<Texto> texto;
        qsizetype ini = 0;
        qsizetype tam = 0;
        QStringView vista() const;
        QStringView maiusculas() const;
    };
    // Where the last skipping of occurrences stopped, so that reading occurrences 1, 2, 3 ... of a
    // repeated group does not rescan the earlier ones.
    struct Salto {
        std::shared_ptr<Texto> texto;
        qsizetype ini = -1, tam = -1;
        QString fecha;
        int pulados = 0;
        qsizetype posicao = 0;
    };

    QStringView conteudo(QStringView tag, QStringView tagParar);
    // 1-based position of '<' + palavra + delimitador in the piece, 0 when absent.
    static qsizetype PosTag(const Trecho &t, bool dobrado, QStringView palavra, QChar delimitador);
    static constexpr qsizetype JanelaCurta = 64; // windows up to this size are read, not looked up

    Trecho m_arquivo;
    std::shared_ptr<Texto> m_base;    // the text of the last SetArquivo
    std::shared_ptr<Texto> m_reserva; // the largest text set before it (the document, while items are read)
    Trecho m_grupo;
    std::array<Trecho, 11> m_niveis;
    std::array<Salto, 11> m_saltos;
};
