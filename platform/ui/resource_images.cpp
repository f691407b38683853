#include "platform/ui/resource_images.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zefa::ui {

namespace {

struct ResourceImageEntry {
  int id;
  const char* path;
};

constexpr ResourceImageEntry kResourceImages[] = {
    {8903, ":/images/progress_beam_line.svg"},    // progress window picture
    {12103, ":/images/navigation_map.svg"},            // background of the navigation map
    {13200, ":/images/navigation_button_cursor.svg"},  // cursor over the map's buttons and arrows
    {13201, ":/images/navigation_map_cursor.svg"},     // cursor over the map's nucleus grid
    {13397, ":/images/nuclide_chart_glyph.svg"},  // "Table of Nuclides" button
    {13398, ":/images/step_up_glyph.svg"},        // step buttons: one up
    {13399, ":/images/step_down_glyph.svg"},      // step buttons: one down
    {12752, ":/images/plot_button_up.svg"},       // plot button of a multi-plot window
    {12753, ":/images/plot_button_down.svg"},     // plot button, pressed
    {12754, ":/images/plot_button_focus.svg"},    // plot button, focused
    {18593, ":/images/ok_glyph.svg"},             // OK button
    {18594, ":/images/cancel_glyph.svg"},         // Cancel button
    {18595, ":/images/help_glyph.svg"},           // Help button
    {18591, ":/images/plot_glyph.svg"},           // plot buttons
    {23005, ":/images/context_help_cursor.svg"},  // context-help cursor
    {23011, ":/images/program_emblem.svg"},  // program icon, large
    {23012, ":/images/program_emblem_small.svg"},  // program icon, small
    {24332, ":/images/toolbar/open_document.svg"},  // toolbar: File > Open...
    {24333, ":/images/toolbar/save_document.svg"},  // toolbar: File > Save
    {18018, ":/images/toolbar/preferences.svg"},  // toolbar: Options > Preferences
    {18900, ":/images/toolbar/plot_options.svg"},  // toolbar: Options > Plot Options
    {19706, ":/images/toolbar/spectrometer_design.svg"},  // toolbar: Spectrometer Design
    {18523, ":/images/toolbar/optics_fast_editing.svg"},  // toolbar: Optics settings : FAST EDITING
    {18820, ":/images/toolbar/production_mechanism.svg"},  // toolbar: Production Mechanism
    {19901, ":/images/toolbar/tune_spectrometer.svg"},  // toolbar: tune the spectrometer (Brho and Wien values)
    {18859, ":/images/toolbar/goodies.svg"},  // toolbar: Goodies
    {18876, ":/images/toolbar/physical_calculator.svg"},  // toolbar: Physical calculator
    {8899, ":/images/toolbar/kinematics_calculator.svg"},  // toolbar: Kinematics calculator
    {10700, ":/images/toolbar/evaporation_calculator.svg"},  // toolbar: Evaporation calculator
    {21479, ":/images/toolbar/units_converter.svg"},  // toolbar: Units Converter
    {10703, ":/images/toolbar/radiation_residue_calculator.svg"},  // toolbar: Radiation residue calculator
    {93, ":/images/toolbar/mathematical_calculator.svg"},  // toolbar: Mathematical calculator
    {14755, ":/images/toolbar/fusion_evaporation_code.svg"},  // toolbar: fusion-evaporation code
    {21478, ":/images/toolbar/spectrometric_calculator.svg"},  // toolbar: spectrometric calculator (outside program)
    {22908, ":/images/toolbar/charge_code.svg"},  // toolbar: charge-state code CHARGE
    {22909, ":/images/toolbar/global_code.svg"},  // toolbar: charge-state code GLOBAL
    {22933, ":/images/toolbar/etacha_code.svg"},  // toolbar: charge-state code ETACHA4
    {18885, ":/images/toolbar/envelope_plot.svg"},  // toolbar: Envelope plot
    {18870, ":/images/toolbar/transmission_area.svg"},  // toolbar: transmission of an area of nuclei
    {18871, ":/images/toolbar/transmission_all_nuclei.svg"},  // toolbar: transmission of all nuclei
    {18872, ":/images/toolbar/transmission_previous_area.svg"},  // toolbar: transmission of the previous area
    {18875, ":/images/toolbar/clear_calculations.svg"},  // toolbar: Clear all rate calculations
    {36289, ":/images/toolbar/block_selection_distributions.svg"},  // toolbar: Block selection distributions menu
    {36290, ":/images/toolbar/angular_distributions.svg"},  // toolbar: Angular distributions menu
    {36291, ":/images/toolbar/x_distributions.svg"},  // toolbar: Horizontal (X) space distributions menu
    {36292, ":/images/toolbar/y_distributions.svg"},  // toolbar: Vertical (Y) space distributions menu
    {36294, ":/images/toolbar/energy_distributions.svg"},  // toolbar: Energy distribution menu
    {36297, ":/images/toolbar/charge_state_distributions.svg"},  // toolbar: charge state distributions menu
    {18883, ":/images/toolbar/brho_selection_plot.svg"},  // toolbar: Brho selection plot
    {18884, ":/images/toolbar/wedge_selection_plot.svg"},  // toolbar: Wedge selection plot
    {11855, ":/images/toolbar/monte_carlo.svg"},  // toolbar: Monte Carlo calculation menu
    {12756, ":/images/toolbar/project_web_site.svg"},  // toolbar: Project web site
    {13280, ":/images/blocks/target.svg"},  // block kind 0
    {13281, ":/images/blocks/stripper.svg"},  // block kind 1
    {13282, ":/images/blocks/wedge.svg"},  // block kind 2
    {13283, ":/images/blocks/material.svg"},  // block kind 3
    {13284, ":/images/blocks/faraday_cup.svg"},  // block kind 4
    {13285, ":/images/blocks/dipole.svg"},  // block kind 5
    {13286, ":/images/blocks/wien.svg"},  // block kind 6
    {13287, ":/images/blocks/drift.svg"},  // block kind 7
    {13288, ":/images/blocks/rotate.svg"},  // block kind 8
    {13289, ":/images/blocks/shift.svg"},  // block kind 9
    {13290, ":/images/blocks/electrostatic_dipole.svg"},  // block kind 10
    {13291, ":/images/blocks/gas_filled_separator.svg"},  // block kind 11
    {13292, ":/images/blocks/compensating_dipole.svg"},  // block kind 12
    {13293, ":/images/blocks/rf_separator.svg"},  // block kind 13
    {13294, ":/images/blocks/rf_buncher.svg"},  // block kind 14
    {13295, ":/images/blocks/solenoid.svg"},  // block kind 15
    {13296, ":/images/blocks/delay.svg"},  // block kind 16
    {13297, ":/images/blocks/fit.svg"},  // block kind 17
    {13298, ":/images/blocks/quadrupole.svg"},  // block list: drift with multipoles
    {13299, ":/images/blocks/electric_quadrupole.svg"},  // block list: drift with electric quadrupoles
    {13300, ":/images/blocks/slits.svg"},  // block list: slits
    {16201, ":/images/slides/separator.svg"},  // setup panel slideshow picture 1
    {16202, ":/images/slides/dipole.svg"},  // setup panel slideshow picture 2
    {16203, ":/images/slides/quadrupole.svg"},  // setup panel slideshow picture 3
    {16204, ":/images/slides/target_wheel.svg"},  // setup panel slideshow picture 4
    {16205, ":/images/slides/wedge.svg"},  // setup panel slideshow picture 5
    {16206, ":/images/slides/chart.svg"},  // setup panel slideshow picture 6
    {16207, ":/images/slides/ion_source.svg"},  // setup panel slideshow picture 7
    {16208, ":/images/slides/cyclotron.svg"},  // setup panel slideshow picture 8
    {16209, ":/images/slides/faraday_cup.svg"},  // setup panel slideshow picture 9
    {16210, ":/images/slides/time_of_flight.svg"},  // setup panel slideshow picture 10
    {16211, ":/images/slides/identification.svg"},  // setup panel slideshow picture 11
    {16212, ":/images/slides/momentum.svg"},  // setup panel slideshow picture 12
    {16213, ":/images/slides/charge_states.svg"},  // setup panel slideshow picture 13
    {16214, ":/images/slides/envelope.svg"},  // setup panel slideshow picture 14
    {12761, ":/images/mechanisms/projectile_fragmentation.svg"},  // production mechanism picture: projectile fragmentation
    {12762, ":/images/mechanisms/fusion_residue.svg"},  // production mechanism picture: fusion and evaporation
    {12763, ":/images/mechanisms/fusion_fission.svg"},  // production mechanism picture: fusion and fission
    {12764, ":/images/mechanisms/coulomb_fission.svg"},  // production mechanism picture: Coulomb fission
    {12765, ":/images/mechanisms/abrasion_fission.svg"},  // production mechanism picture: abrasion-fission
    {12766, ":/images/mechanisms/two_body.svg"},  // production mechanism picture: two-body reaction
    {12030, ":/images/plot/print_whole_page.svg"},  // plot tool: print whole page
    {12037, ":/images/plot/print_half_page.svg"},  // plot tool: print half page
    {12034, ":/images/plot/invert_x_axis.svg"},  // plot tool: invert the x axis
    {12057, ":/images/plot/axis_scales.svg"},  // plot tool: change axis scales
    {12041, ":/images/plot/different_colours.svg"},  // plot tool: different colours
    {12031, ":/images/plot/log_linear_scale.svg"},  // plot tool: log/lin scale
    {12056, ":/images/plot/drawing_method.svg"},  // plot tool: drawing method
    {12042, ":/images/plot/legend.svg"},  // plot tool: legend
    {12046, ":/images/plot/save_text.svg"},  // plot tool: save as text (and the 2D spectrum)
    {12039, ":/images/plot/optimum_to_config.svg"},  // plot tool: optimal parameters to the configuration
    {12587, ":/images/plot/contribution_file.svg"},  // plot tool: contribution file
    {12065, ":/images/plot/statistics.svg"},  // plot tool: distribution statistics
    {12035, ":/images/plot/fill_circles.svg"},  // plot tool: fill circles
    {12036, ":/images/plot/identification.svg"},  // plot tool: identification
    {12047, ":/images/plot/swap_axes.svg"},  // plot tool: interchange the axes
    {12069, ":/images/plot/contour.svg"},  // plot tool: draw a contour
    {12070, ":/images/plot/projection.svg"},  // plot tool: projection
    {12074, ":/images/plot/mc_statistics.svg"},  // plot tool: Monte Carlo statistics
    {12058, ":/images/plot/calibrations.svg"},  // plot tool: calibrations
    {12073, ":/images/plot/gamma_value.svg"},  // plot tool: gamma-plot value
    {12067, ":/images/plot/ellipse_sigmas.svg"},  // plot tool: ellipse width in sigmas
    {12059, ":/images/plot/size_rectangles.svg"},  // plot tool: size rectangles
    {12072, ":/images/plot/chart_background.svg"},  // plot tool: chart background
    {12061, ":/images/plot/z_scale.svg"},  // plot tool: z scale
    {12068, ":/images/plot/save_peaks.svg"},  // plot tool: save peak changes
    {12755, ":/images/plot/restore_view.svg"},  // plot tool: restore the view
    {12075, ":/images/plot/larger_text.svg"},  // plot tool: larger text
    {12076, ":/images/plot/smaller_text.svg"},  // plot tool: smaller text
    {12048, ":/images/plot/plot_help.svg"},  // plot tool: help
    {12049, ":/images/plot/increase_threshold.svg"},  // colour legend: increase threshold
    {12050, ":/images/plot/decrease_threshold.svg"},  // colour legend: decrease threshold
    {12760, ":/images/plot/plot_alone.svg"},  // plot button: the plot alone in a window
};

QImage RenderSvg(const QString& path, QSize size) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  if (size.isEmpty()) size = renderer.defaultSize();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace

QImage ReadResourceImage(const QString& path, QSize size) {
  if (path.endsWith(".svg")) return RenderSvg(path, size);
  QImage image(path);
  if (image.isNull() || size.isEmpty()) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString ResourceImagePath(int id) {
  for (const ResourceImageEntry& entry : kResourceImages)
    if (entry.id == id) return entry.path;
  return {};
}

QImage ResourceImage(int id, QSize size) {
  const QString path = ResourceImagePath(id);
  if (path.isEmpty()) {
    qWarning("No image for resource id %d", id);
    return {};
  }
  QImage image = ReadResourceImage(path, size);
  if (image.isNull()) qWarning("The image of resource id %d (%s) cannot be read", id, qPrintable(path));
  return image;
}

QPixmap ResourcePixmap(int id, QSize size) { return QPixmap::fromImage(ResourceImage(id, size)); }

}  // namespace zefa::ui
