/*
 * Holds a fixed table of built-in English control texts, grouped by control family, each with the
 * Portuguese text the program shows, and turns it on first use into a QList that lookups by group
 * and text scan. TraduzRecursos does the process-wide setup one time: it sets the empty-grid text
 * and the default locale to Brazilian Portuguese, loads Qt's own qtbase_pt_BR translation when one
 * is found, and installs a small translator that rewrites the OK button text. It needs a live
 * QCoreApplication. A call made before the application exists returns without doing anything and
 * without using up the single run, so a later call still does the setup.
 */
#include "app/gui/TraduzRecursos.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "lookup/GradeVazia.h"

namespace {

// A raw triple of literals, so the table stays plain static data; the conversion to QString
// happens once, in RecursosPortugues.
struct Par {
    const char *grupo;
    const char *original;
    const char *traducao;
};

// The built-in texts of the toolkit's grids, editors and filters and the Portuguese texts shown.
// The date editor's "Today" is set twice: the later "hoje" wins.
const Par kPares[] = {
    {"Filtro", "AND", "E"},
    {"Filtro", "OR", "OU"},
    {"Filtro", "NOT AND", "NÃO E"},
    {"Filtro", "NOT OR", "NÃO OU"},
    {"Filtro", "Filter", "Filtro"},
    {"Filtro", "Add &Condition", "inclui &Condição"},
    {"Filtro", "Add &Group", "Inclui &Group0"},
    {"Filtro", "&Remove Row", "&Remove linha"},
    {"Filtro", "Clear &All", "Apaga &Todos"},
    {"Filtro", "press the button to add a new condition", "Precione o botão <Incluir> p/ nova condição"},
    {"Filtro", "applies to the following conditions", "aplica-se às seguintes condições"},
    {"Filtro", "root node", "<Raiz>"},
    {"Filtro", "empty value", "<Vazio>"},
    {"DialogoFiltro", "Custom Filter", "Configurar Filtro"},
    {"DialogoFiltro", "Invalid value", "Valor invalido"},
    {"DialogoFiltro", "Use", "Usar"},
    {"DialogoFiltro", "Show rows where:", "Criar filtro para:"},
    {"DialogoFiltro", "Filter builder", "Construtor de filtro"},
    {"DialogoFiltro", "&Save As...", "&Savar como..."},
    {"DialogoFiltro", "&Open...", "&Abrir..."},
    {"DialogoFiltro", "&Apply", "&Aplicar"},
    {"DialogoFiltro", "Cancel", "Cancelar"},
    {"DialogoFiltro", "Filters (*.flt)|*.flt", "Filters(*.flt)|*.flt"},
    {"Grade", "No data to display", "<Sem registros para Exibir>"},
    {"Grade", "Confirm", "Confirme"},
    {"Grade", "Delete record?", "Delete registro?"},
    {"Grade", "Delete all selected records?", "Detele todos os registros selecionados?"},
    {"Grade", "Click here to define a filter", "Clique aqui para definir um filtro"},
    {"Grade", "Click here to add a new row", "Clique aqui para adicionar uma Coluna nova"},
    {"Grade", "<Filter is Empty>", "<O filtro está vazio>"},
    {"Grade", "Customization", "Configuraçao"},
    {"Grade", "Columns", "Colunas"},
    {"Grade", "Drag a column header here to group by that column", "Arraste o cabeçalho da coluna aqui para agrupar por ela"},
    {"Grade", "Customize...", "Configure..."},
    {"Grade", "Bands", "Faixas"},
    {"Grade", "Missing component!\r\nPlease add a %s component to the form", "Faltando um componente!\r\nPor favor adicione um componente de %s ao formulário"},
    {"Grade", "Grid does not exist", "Grade não existe"},
    {"Grade", "Component does not exist", "Componente não existe"},
    {"Grade", "Import error", "Erro ao importar"},
    {"Grade", "Grid view does not exist", "Visualização da grade não existe"},
    {"Grade", "Active grid level does not exist", "O nível ativo da grade não existe"},
    {"Grade", "Can't create the export output file", "Não posso criar arquivo de exportação"},
    {"Datas", "Yesterday", "Ontem"},
    {"Datas", "Today", "Hoje"},
    {"Datas", "Tomorrow", "Amanhã"},
    {"Datas", "Last 30 days", "Ultimos 30 dias"},
    {"Datas", "Last 14 days", "Ultimos 14 dias"},
    {"Datas", "Last 7 days", "Ultimos 07 dias"},
    {"Datas", "Next 7 days", "Proximos 07 dias"},
    {"Datas", "Next 14 days", "Proximos 14 dias"},
    {"Datas", "Next 30 days", "Proximos 30 dias"},
    {"Datas", "Last two weeks", "Ultimas 02 semanas"},
    {"Datas", "Past", "Passado"},
    {"Datas", "Next two weeks", "Próximas 02 Semanas"},
    {"Datas", "Last week", "Ultima Semana"},
    {"Datas", "This week", "Esta Semana"},
    {"Datas", "Next week", "Próxima Semana"},
    {"Datas", "Last month", "Ultimo Mês"},
    {"Datas", "This month", "Este Mês"},
    {"Datas", "Next month", "Próximo Mês"},
    {"Datas", "Last year", "Ultimo Ano"},
    {"Datas", "This year", "Este Ano"},
    {"Datas", "Next year", "Próximo Ano"},
    {"Datas", "Future", "Futuro"},
    {"Logico", "True", "Verdadeiro"},
    {"Logico", "False", "Falso"},
    {"EditorData", "Today", "Hoje"},
    {"EditorData", "Clear", "Apagar"},
    {"EditorData", "Invalid date", "Data Invalida"},
    {"EditorData", "Today", "hoje"},
    {"Operadores", "equals", "igual"},
    {"Operadores", "does not equal", "não é igual"},
    {"Operadores", "is less than", "é menor que"},
    {"Operadores", "is less than or equal to", "é menor que ou igual a"},
    {"Operadores", "is greater than", "é maior que"},
    {"Operadores", "is greater than or equal to", "é maior que ou igual a"},
    {"Operadores", "like", "parece"},
    {"Operadores", "not like", "não parece"},
    {"Operadores", "between", "entre"},
    {"Operadores", "not between", "não entre"},
    {"Operadores", "in", "em"},
    {"Operadores", "not in", "não em"},
    {"Operadores", "is yesterday", "é ontem"},
    {"Operadores", "is today", "é hoje"},
    {"Operadores", "is tomorrow", "é amanhã"},
    {"Operadores", "is last 7 days", "últimos 7 dias"},
    {"Operadores", "is last week", "última semana"},
    {"Operadores", "is last 14 days", "últimos 14 dias"},
    {"Operadores", "is last two weeks", "últimas 2 semanas"},
    {"Operadores", "is last 30 days", "últimos 30 dias"},
    {"Operadores", "is last month", "último mês"},
    {"Operadores", "is last year", "último ano"},
    {"Operadores", "is next 7 days", "próximos 7 dias"},
    {"Operadores", "is next week", "próxima semana"},
    {"Operadores", "is next 14 days", "próximos 14 dias"},
    {"Operadores", "is next two weeks", "próximas 2 semanas"},
    {"Operadores", "is next 30 days", "próximos 30 dias"},
    {"Operadores", "is next month", "próximo mês"},
    {"Operadores", "is next year", "próximo ano"},
    {"Operadores", "is future", "é futuro"},
    {"Operadores", "and", "e"},
    {"Operadores", "or", "ou"},
    {"Operadores", "not", "não"},
    {"Operadores", "blank", "branco"},
    {"Operadores", "is blank", "é branco"},
    {"Operadores", "is not blank", "não é branco"},
    {"Operadores", "begins with", "começa com"},
    {"Operadores", "does not begin with", "não começa com"},
    {"Operadores", "ends with", "termina com"},
    {"Operadores", "does not end with", "não termina com"},
    {"Operadores", "contains", "contem"},
    {"Operadores", "does not contain", "nao contem"},
    {"Operadores", "is this week", "esta semana"},
    {"Operadores", "is this month", "este mês"},
    {"Operadores", "is this year", "este ano"},
    {"ListaFiltro", "(All)", "Tudo"},
    {"ListaFiltro", "(Custom...)", "(Modificar..)"},
    {"ListaFiltro", "(Blanks)", "(Brancos)"},
    {"ListaFiltro", "(NonBlanks)", "(Não Brancos)"},
};

// Set only after the application instance check passes, so a call made too early does not block
// the real setup later.
bool g_traduzido = false;

// Looked up before Qt's own translation: the few button texts Brazilian Portuguese leaves in
// English ("OK") get the program's spelling, as its own dialogs write it.
class TradutorProprio : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with nothing loaded reports itself as empty; this one loads no file but still
    // answers texts, so it reports that it is not empty.
    bool isEmpty() const override { return false; }
    // Ignores context, disambiguation and plural count and matches the source text exactly and
    // case-sensitively: "OK" and "&OK" both become "Ok", so the mnemonic ampersand of "&OK" is
    // dropped, while "Ok" or "ok" are not matched.
    QString translate(const char *, const char *texto, const char *, int) const override
    {
        if (qstrcmp(texto, "OK") == 0 || qstrcmp(texto, "&OK") == 0)
            return QStringLiteral("Ok");
        // A null QString means "not handled here", so Qt goes on to the next installed translator
        // (the qtbase one, when loaded) and finally to the source text.
        return QString();
    }
};

} // namespace

// A function-local static filled by a lambda that runs once, on the first call; C++ makes that
// first initialisation thread-safe. The returned reference stays valid for the rest of the
// program, and the rows keep the order of kPares, duplicates included.
const QList<ParRecurso> &RecursosPortugues()
{
    static const QList<ParRecurso> tabela = [] {
        QList<ParRecurso> t;
        // Each literal is decoded as UTF-8, which the accented Portuguese texts need.
        for (const Par &p : kPares)
            t.append({QString::fromUtf8(p.grupo), QString::fromUtf8(p.original), QString::fromUtf8(p.traducao)});
        return t;
    }();
    return tabela;
}

// Scans the whole table without stopping at the first hit, so the last matching pair wins; group
// and text are compared exactly and case-sensitively. Example: ("EditorData", "Today") matches
// twice, first "Hoje" and then "hoje", so the result is "hoje"; ("Datas", "Today") gives "Hoje";
// ("Grade", "today") matches nothing and comes back as "today".
QString TextoRecurso(const QString &grupo, const QString &original)
{
    // Starting from the original means a text with no pair comes back unchanged.
    QString resultado = original;
    for (const ParRecurso &p : RecursosPortugues())
        if (p.grupo == grupo && p.original == original)
            resultado = p.traducao;
    return resultado;
}

void TraduzRecursos()
{
    // The translators below are parented to the application instance, and applicationDirPath needs
    // that instance too, so nothing can be done without one.
    if (g_traduzido || !QCoreApplication::instance())
        return;
    // Set before any step, so a missing Qt translation file does not make a later call try again.
    g_traduzido = true;
    // Grids without rows say so in Portuguese; numbers and dates in the Brazilian form.
    DefineTextoGradeVazia(TextoRecurso(QStringLiteral("Grade"), QStringLiteral("No data to display")));
    // QLocale::setDefault affects only QLocale objects built afterwards, which is why the header
    // asks for this call before any grid or editor is shown.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Qt's own dialogs (file dialogs, standard buttons, context menus) in Brazilian Portuguese.
    // Looked for next to the program first, then in Qt's folder; without it Qt keeps English.
    auto *tradutor = new QTranslator(QCoreApplication::instance());
    // Search order: a translations folder next to the executable first, then the translation path
    // of the Qt installation.
    const QStringList pastas = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    bool carregado = false;
    for (const QString &pasta : pastas) {
        // QTranslator::load searches the folder for the base name with the usual suffixes, ".qm"
        // among them, and returns false when no file matches.
        if (tradutor->load(QStringLiteral("qtbase_pt_BR"), pasta)) {
            // Installed only after a successful load.
            QCoreApplication::installTranslator(tradutor);
            carregado = true;
            break;
        }
    }
    // A translator that loaded nothing is deleted instead of staying alive as an unused child of
    // the application.
    if (!carregado)
        delete tradutor;
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new TradutorProprio(QCoreApplication::instance()));
}
