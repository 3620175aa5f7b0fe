#pragma once
#include <QString>

#include <memory>

class QPrintPreviewDialog;
class QToolBar;
class QWidget;
class TfrmLumexoVenda;

// The print preview of the DANFE of the first document of an NF-e file, read again from the file,
// with print and save-as-PDF; not shown yet. Raises ELumexo when the file cannot be read.
std::unique_ptr<QPrintPreviewDialog> CriaPreviaDanfe(QWidget *pai, const QString &caminho);

// Adds "Visualizar DANFE" (Ctrl+P) to the ribbon: enabled while an invoice is loaded, it previews
// the loaded file.
void InstalaAcaoDanfe(TfrmLumexoVenda &janela, QToolBar &faixa);
